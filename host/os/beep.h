// The system beep. The host has no loudspeaker: each beep is counted and handed to a listener,
// so tests can check that one sounded and pagehost can show it.
#pragma once

#include "host/os/win_types.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;

BOOL MessageBeep(UINT type);

namespace pm {

int BeepCount();  // beeps since the start or the last ResetBeeps
void ResetBeeps();
// Called with the beep type after each beep has been counted; nullptr removes the listener.
void SetBeepListener(void (*listener)(unsigned type));

}  // namespace pm
