// The SDL display's alarm: a short tone through SDL audio, or nothing where no audio device
// opens.
//
// The audio subsystem starts with the first alarm, not with the display, so a program that
// never beeps never pays for it. The device is opened for each tone and closed by an SDL timer
// once the tone has played: an open SDL device runs its audio thread all the time, even when
// paused, and an idle program must not wake up.
//
// Threads: ring() may come from any thread; the destructor waits for a pending close.
#pragma once

#include <cstdint>
#include <mutex>

namespace pm::display {

class SdlBell {
  public:
    SdlBell() = default;
    ~SdlBell();
    SdlBell(const SdlBell&) = delete;
    SdlBell& operator=(const SdlBell&) = delete;

    // Plays the tone of the WA_ style (warning, note, error), replacing one still playing.
    void ring(unsigned style);

  private:
    static std::uint32_t close_when_played(std::uint32_t interval, void* self);
    bool start_audio();  // under lock_

    std::mutex lock_;
    bool tried_ = false;        // the subsystems were started (or failed to) once
    bool started_ = false;      // SDL audio and timer subsystems are ours to quit
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID, open while a tone plays
    int rate_ = 48000;          // the open device's sample rate
    int close_timer_ = 0;
};

}  // namespace pm::display
