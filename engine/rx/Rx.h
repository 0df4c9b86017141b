#pragma once
// Streams, subjects, disposables and frame streams in one include.
#include "engine/rx/Disposable.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
