// SPDX-License-Identifier: GPL-3.0-or-later
// A build without a sound library: there is no output, which the program tells once.
#include "audio_output.h"

namespace vizozeda {

std::unique_ptr<AudioOutput> openAudioOutput()
{
    return nullptr;
}

} // namespace vizozeda
