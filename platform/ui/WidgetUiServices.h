#pragma once

#include "UiServices.h"

// The widget versions of the screen services, owned for the process's life.
namespace WidgetUiServices {
UiServices instance();
}
