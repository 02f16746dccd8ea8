/*
 * Keeps a fixed array of voices and turns them into sound. Play claims a free slot and hands out
 * an id; the setters and queries look the voice up again through Find. Time moves on through Mix,
 * which renders on the audio thread, or through Advance, which moves positions without sound. A
 * null clip marks a slot as free, so ending a voice means clearing that pointer, and voices_ is
 * touched under mutex_ throughout.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// NaN reads as the quiet or centred end rather than poisoning the mix.
float Clamped(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

bool Moves(float pitch) { return pitch > 0.0f; }

}  // namespace

VoiceId Mixer::Play(const AudioClip* clip, const VoiceSettings& settings) {
    if (!clip || clip->Frames() == 0) return {};
    bool logRefusal = false;
    {
        std::lock_guard lock(mutex_);
        for (std::uint32_t slot = 0; slot < kMaxVoices; ++slot) {
            Voice& voice = voices_[slot];
            if (voice.clip) continue;
            ClipStream* stream = nullptr;
            if (clip->streamed()) {
                if (!streams_[slot]) streams_[slot] = std::make_unique<ClipStream>();
                stream = streams_[slot].get();
                // The slot's clip is still null here, so a stream that fails to start leaves the
                // slot free.
                if (!stream->Start(*clip)) return {};
            }
            // One counter serves the slots together, and it steps over 0 when it wraps because an
            // id with generation 0 is invalid.
            if (++lastGeneration_ == 0) lastGeneration_ = 1;
            voice = Voice{clip,
                          lastGeneration_,
                          0.0,
                          Clamped(settings.volume, 0.0f, 1.0f, 0.0f),
                          Clamped(settings.volumeScale, 0.0f, 1.0f, 0.0f),
                          settings.pitch,
                          Clamped(settings.pan, -1.0f, 1.0f, 0.0f),
                          settings.loop,
                          settings.mute,
                          stream,
                          settings.bus};
            return {slot, voice.generation};
        }
        // True for the first refusal only. The message is built and logged after the lock is
        // released, so Mix does not wait for it.
        logRefusal = !std::exchange(refusalLogged_, true);
    }
    if (logRefusal)
        Log::Warning("audio: all " + std::to_string(kMaxVoices) + " voices are busy, '" + clip->Name() +
                     "' is dropped (later drops are not logged)");
    return {};
}

// The caller must hold mutex_ and drop the pointer before releasing it. A voice that ended has no
// clip, and a slot in use again has a newer generation: after slot 3 passes from generation 7 to
// 8, the id {3, 7} finds nothing.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (!id.IsValid() || id.slot >= kMaxVoices) return nullptr;
    Voice& voice = voices_[id.slot];
    return voice.clip && voice.generation == id.generation ? &voice : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->clip = nullptr;
}

// Mix holds the same mutex while it reads samples, so once this returns no voice started earlier
// still reads the clip.
void Mixer::StopClip(const AudioClip* clip) {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_)
        if (voice.clip == clip) voice.clip = nullptr;
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) voice.clip = nullptr;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->volume = Clamped(volume, 0.0f, 1.0f, 0.0f);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->pitch = pitch;
}

void Mixer::SetPan(VoiceId id, float pan) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->pan = Clamped(pan, -1.0f, 1.0f, 0.0f);
}

void Mixer::SetMute(VoiceId id, bool mute) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->mute = mute;
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) voice->loop = loop;
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

double Mixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(id);
    return voice ? voice->position / kMixRate : 0.0;
}

int Mixer::PlayingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void Mixer::Move(Voice& voice, double frames) {
    // Frame times summed in floating point land a hair short of an end they reach exactly (fifteen
    // frames of 1/60 s after a few seconds of play): that hair is the end, not one frame more.
    constexpr double kEndSlack = 1e-3;  // clip frames, about 20 ns
    const double length = voice.clip->Frames();
    voice.position += frames;
    if (voice.position < length - kEndSlack) return;
    if (!voice.loop) {
        voice.clip = nullptr;
        return;
    }
    // fmod copes with a step longer than the clip: with length 1000, position 3250 becomes 250. A
    // remainder within the slack of the end, such as 999.9995, counts as the start of the next
    // pass.
    voice.position = std::fmod(voice.position, length);
    if (voice.position >= length - kEndSlack) voice.position = 0.0;
}

void Mixer::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_)
        if (voice.clip && Moves(voice.pitch)) Move(voice, seconds * kMixRate * voice.pitch);
}

// Adds the voice to what `out` already holds, so the caller clears the buffer first. It needs the
// lock held and a voice with a clip, and it clears that clip when the voice ends.
void Mixer::Render(Voice& voice, float* out, int frames) {
    if (!Moves(voice.pitch)) return;
    const double step = voice.pitch;
    const float gain = voice.volume * voice.volumeScale;
    if (voice.mute || gain == 0.0f) {
        Move(voice, frames * step);
        return;
    }
    const float left = gain * (voice.pan > 0.0f ? 1.0f - voice.pan : 1.0f);
    const float right = gain * (voice.pan < 0.0f ? 1.0f + voice.pan : 1.0f);
    const float* samples = voice.clip->Samples();
    const float* first = voice.clip->FirstFrame();
    const int length = voice.clip->Frames();
    const double end = length;
    const bool loop = voice.loop;
    double position = voice.position;
    for (int i = 0; i < frames; ++i) {
        const int index = static_cast<int>(position);
        const float t = static_cast<float>(position - index);
        const bool hasNext = index + 1 < length;
        // The last frame is asked for alone, since At gives null for a range past the end and that
        // would end the voice here.
        const float* a = voice.stream ? voice.stream->At(index, hasNext ? 2 : 1) : samples + 2 * index;
        if (!a) {
            // A stream that cannot be read on is over, loop or not.
            voice.clip = nullptr;
            return;
        }
        // The frame after the last is the first again for a loop, and silence for a one-shot.
        float nextLeft = 0.0f, nextRight = 0.0f;
        if (hasNext) {
            nextLeft = a[2];
            nextRight = a[3];
        } else if (loop) {
            nextLeft = first[0];
            nextRight = first[1];
        }
        out[2 * i] += (a[0] + (nextLeft - a[0]) * t) * left;
        out[2 * i + 1] += (a[1] + (nextRight - a[1]) * t) * right;
        position += step;
        if (position >= end) {
            if (!loop) {
                voice.clip = nullptr;
                return;
            }
            // The overshoot is kept so the loop stays in step: with length 1000, 999.5 plus a step
            // of 2 goes on at 1.5.
            position = std::fmod(position, end);
        }
    }
    voice.position = position;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    float* const last = out + static_cast<std::ptrdiff_t>(frames) * kMixChannels;
    std::fill(out, last, 0.0f);
    std::lock_guard lock(mutex_);
    // 1000 frames go through as blocks of 256, 256, 256 and 232, as effects_ holds one block. The
    // clip is tested anew in each block because Render may have ended the voice in the one before.
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int block = std::min(kBlockFrames, frames - done);
        float* const to = out + static_cast<std::ptrdiff_t>(done) * kMixChannels;
        std::fill(effects_.begin(), effects_.begin() + block * kMixChannels, 0.0f);
        for (Voice& voice : voices_)
            if (voice.clip && voice.bus == Bus::Effects) Render(voice, effects_.data(), block);
        // Runs on blocks without effects too, so the level it follows falls back during silence.
        compressor_.Process(effects_.data(), block);
        for (int i = 0; i < block * kMixChannels; ++i) to[i] += effects_[i];
        for (Voice& voice : voices_)
            if (voice.clip && voice.bus == Bus::Main) Render(voice, to, block);
    }
}

}  // namespace engine
