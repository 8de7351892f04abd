/*
 * Keeps one shared callback; while it is null, running reports false.
 */
#include "console/idle_work.h"

namespace console {

namespace {
bool (*idleWork)() = nullptr;
}

void setIdleWork(bool (*work)()) { idleWork = work; }

bool runIdleWork() { return idleWork && idleWork(); }

}  // namespace console
