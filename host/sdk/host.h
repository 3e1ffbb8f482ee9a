// Everything the stand-in host offers to plug-ins, in one include.
#pragma once

#include "host/sdk/commands.h"
#include "host/sdk/fonts.h"
#include "host/sdk/page_model.h"
#include "host/sdk/plugin.h"
#include "host/sdk/pm_geometry.h"
#include "host/sdk/progress.h"
#include "host/sdk/session.h"
#include "host/sdk/symbol_reports.h"
#include "host/sdk/text_layout.h"
#include "host/sdk/uid.h"
#include "host/sdk/wide_string.h"
#include "host/sdk/widgets.h"
