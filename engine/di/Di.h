#pragma once
// The injection module in one include.
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/di/SignalBus.h"
#include "engine/di/SignalBusInstaller.h"
