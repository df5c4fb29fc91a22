// ALSA's sound devices, through the system's libasound.so.2 loaded at run
// time, so that building needs nothing beyond the C++ library.
#pragma once

#include <memory>
#include <string>

#include "sound_device.h"

namespace console::terminal {

// ALSA's device `name`; nothing is loaded before open().
std::unique_ptr<SoundDevice> alsa_device(std::string name = "default");

}  // namespace console::terminal
