#include "display/sdl_bell.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pm::display {

namespace {

struct Tone {
    double frequency;  // Hz
    int milliseconds;
};

// Tones for WA_WARNING (0), WA_NOTE (1) and WA_ERROR (2): the note higher and shorter, the
// error lower and longer, so they can be told apart without looking. Other styles warn.
Tone tone_of(unsigned style) {
    switch (style) {
        case 1: return {1320.0, 80};
        case 2: return {440.0, 200};
        default: return {880.0, 120};
    }
}

// A sine at a quarter of full scale with 5 ms ramps at both ends, so it starts and stops
// without a click.
std::vector<Sint16> render(const Tone& tone, int rate) {
    const auto count = static_cast<std::size_t>(rate) * static_cast<std::size_t>(tone.milliseconds) / 1000;
    const double ramp = rate * 0.005;
    std::vector<Sint16> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i);
        const double envelope = std::min({1.0, t / ramp, static_cast<double>(count - i) / ramp});
        const double value = std::sin(2.0 * std::numbers::pi * tone.frequency * t / rate);
        samples[i] = static_cast<Sint16>(8191.0 * envelope * value);
    }
    return samples;
}

// How long after the tone the device is closed: long enough for the samples SDL has handed to
// the sound server to be heard.
constexpr int kCloseDelayMs = 250;
// When a close finds samples still queued, it looks again this much later.
constexpr Uint32 kRecheckMs = 50;

}  // namespace

SdlBell::~SdlBell() {
    {
        std::lock_guard guard(lock_);
        if (close_timer_ != 0) SDL_RemoveTimer(close_timer_);
        close_timer_ = 0;
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    // Quitting the timer subsystem joins SDL's timer thread, so a close that was running when
    // the timer was removed has finished before this object goes. Nothing else in the program
    // uses SDL timers, so this is the last reference to that subsystem.
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

bool SdlBell::start_audio() { return SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) == 0; }

void SdlBell::ring(unsigned style) {
    std::lock_guard guard(lock_);
    if (!tried_) {
        tried_ = true;
        started_ = start_audio();
    }
    if (!started_) return;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    if (device_ == 0) {
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) return;  // no audio device here: the alarm stays silent
        rate_ = have.freq;
    }
    const Tone tone = tone_of(style);
    const std::vector<Sint16> samples = render(tone, rate_);
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16))) != 0)
        return;
    SDL_PauseAudioDevice(device_, 0);
    if (close_timer_ != 0) SDL_RemoveTimer(close_timer_);
    close_timer_ =
        SDL_AddTimer(static_cast<Uint32>(tone.milliseconds + kCloseDelayMs), close_when_played, this);
}

Uint32 SdlBell::close_when_played(Uint32, void* param) {
    SdlBell& self = *static_cast<SdlBell*>(param);
    std::lock_guard guard(self.lock_);
    if (self.device_ == 0) return 0;
    if (SDL_GetQueuedAudioSize(self.device_) > 0) return kRecheckMs;
    SDL_CloseAudioDevice(self.device_);
    self.device_ = 0;
    self.close_timer_ = 0;
    return 0;
}

}  // namespace pm::display
