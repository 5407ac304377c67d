#pragma once
// The window layer as the program sees it: include this and nothing else of platform/.

#include "platform/types.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/mdi.h"
#include "platform/dialog.h"
#include "platform/controls.h"
#include "platform/menu.h"
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/print.h")
#include "platform/print.h"
#endif
#if __has_include("platform/common_dialogs.h")
#include "platform/common_dialogs.h"
#endif
#if __has_include("platform/clipboard.h")
#include "platform/clipboard.h"
#endif
#if __has_include("platform/system.h")
#include "platform/system.h"
#endif
#if __has_include("platform/resources.h")
#include "platform/resources.h"
#endif
