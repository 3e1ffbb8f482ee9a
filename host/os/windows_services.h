// Everything of the host's operating-system layer in one include: the Windows services the
// system calls (files, folders, code pages, the beep) and the host's settings for them.
#pragma once

#include "host/os/beep.h"
#include "host/os/code_page.h"
#include "host/os/file_io.h"
#include "host/os/shell_folder.h"
#include "host/os/win_types.h"
