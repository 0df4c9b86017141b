#pragma once
// Everything game code needs for asynchronous work: tasks, waits, cancellation and component coroutines.
#include "engine/async/CancellationToken.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/async/Timing.h"
#include "engine/async/Wait.h"
