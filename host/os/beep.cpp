#include "host/os/beep.h"

namespace {

int g_beep_count = 0;
void (*g_beep_listener)(unsigned) = nullptr;

}  // namespace

BOOL MessageBeep(UINT type) {
  ++g_beep_count;
  if (g_beep_listener) g_beep_listener(type);
  return TRUE;
}

namespace pm {

int BeepCount() { return g_beep_count; }
void ResetBeeps() { g_beep_count = 0; }
void SetBeepListener(void (*listener)(unsigned type)) { g_beep_listener = listener; }

}  // namespace pm
