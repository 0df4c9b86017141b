#pragma once
// Everything game code needs for asynchronous work: tasks, waits, cancellation and component coroutines.
// Like the rest of the game's objects, all of it belongs to the main thread.
#include "engine/async/CancellationToken.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/async/Timing.h"
#include "engine/async/Wait.h"
