#pragma once
// The request to show the settings panel; it carries nothing. The panel's installer declares it.
struct SettingsSignal {};
