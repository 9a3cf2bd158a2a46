// The engine's hooks (engine/runtime/host_hooks.hpp) as the program fills
// them: the engine's files found by their kind through the system file
// (kind_path), its status text in the solution status field, its stop
// messages in the trace file, its hardware plot on the drawing layer.  install_program_hooks() calls it; the
// engine run alone (tools/zelk) calls it first.
#pragma once

namespace vk {

void install_engine_hooks();

}  // namespace vk
