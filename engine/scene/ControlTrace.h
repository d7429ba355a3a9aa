#pragma once
// A "control" trace event: a player's touch made a control act (a menu item
// fired, a tool or shelf item was picked). Robustness runs measure from these
// which controls random input reaches; nearly free while the trace is off.
//   {"ev":"control","scene":<running scene's class>,"kind":KIND,"id":ID}
#include <string_view>

namespace eng {

void traceControl(std::string_view kind, std::string_view id);

}  // namespace eng
