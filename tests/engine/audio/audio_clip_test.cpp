// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio_test_support.h"
#include "engine/assets/assets.h"
#include "engine/audio/mixer.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::LogLevel;
using audio_test::LogCapture;
using audio_test::ZeroCrossings;

// Builds sound files byte by byte, loads them as AudioClips and compares the samples with a known
// tone or with another decoder's output. Most tests write a WAV into a folder of their own, some
// turn it into Ogg with an outside tool, and then load it and look at the length, pitch, loudness
// and logged lines. Streamed clips are heard through a Mixer, because their samples are decoded as
// they play. Damaged or oversized files must give a null clip and one error that names the file.
// The last test goes through Assets, for clips that arrive after they are asked for.
enum class Encoding { U8, S16, F32 };

// The rate counts frames, not single samples: a stereo frame holds two samples, which is why the
// header's byte rate multiplies by channels and width.
struct WavFormat {
    Encoding encoding;
    int channels;
    int rate;
};

// Writes the lowest byte first, as WAV files need, whatever the byte order of the machine. A rate
// of 22050 is 0x5622 and goes out as 22 56. The size may be at most 4, the width of the value.
void Put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A tone of `hertz` at amplitude 0.5 in the first channel; a second channel stays silent.
std::string WavBytes(const WavFormat& format, double hertz, double seconds) {
    const int width = format.encoding == Encoding::U8 ? 1 : format.encoding == Encoding::S16 ? 2 : 4;
    const int frames = static_cast<int>(seconds * format.rate);
    std::string data;
    for (int i = 0; i < frames; ++i) {
        for (int channel = 0; channel < format.channels; ++channel) {
            // With the tone in one channel only, a loader that swapped or mixed the channels would
            // be noticed by its peaks.
            const double value = channel == 0 ? 0.5 * std::sin(2 * std::numbers::pi * hertz * i / format.rate) : 0.0;
            switch (format.encoding) {
                // Eight-bit WAV samples are unsigned with silence at 128, so a value of 0.5
                // becomes 192 and -0.5 becomes 65 or thereabouts.
                case Encoding::U8: Put(data, static_cast<std::uint32_t>(std::lround(128 + 127 * value)), 1); break;
                case Encoding::S16:
                    // Going through int16_t first keeps the two's complement form of negative
                    // samples, and Put then takes its low two bytes.
                    Put(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(32767 * value))), 2);
                    break;
                case Encoding::F32: {
                    const float f = static_cast<float>(value);
                    std::uint32_t bits;
                    // Copies the float's bits unchanged. Converting the value to an integer would
                    // lose the fraction.
                    std::memcpy(&bits, &f, 4);
                    Put(data, bits, 4);
                    break;
                }
            }
        }
    }
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data.
    Put(bytes, static_cast<std::uint32_t>(36 + data.size()), 4);
    bytes += "WAVEfmt ";
    Put(bytes, 16, 4);
    // In the WAV format tag, 3 stands for floating-point samples and 1 for plain integer ones.
    Put(bytes, format.encoding == Encoding::F32 ? 3 : 1, 2);
    Put(bytes, static_cast<std::uint32_t>(format.channels), 2);
    Put(bytes, static_cast<std::uint32_t>(format.rate), 4);
    Put(bytes, static_cast<std::uint32_t>(format.rate * format.channels * width), 4);
    Put(bytes, static_cast<std::uint32_t>(format.channels * width), 2);
    Put(bytes, static_cast<std::uint32_t>(8 * width), 2);
    bytes += "data";
    Put(bytes, static_cast<std::uint32_t>(data.size()), 4);
    // The samples always start at byte 44. Other tests rely on that offset to reach the data or to
    // cut and patch the header.
    return bytes + data;
}

class AudioClipLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run side by side out of each
        // other's folders.
        _dir = fs::temp_directory_path() /
               ("starwrap_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = _dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this line, and the
        // file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Needs the oggenc command on the machine. The paths are set in single quotes for the shell,
    // so they must not contain one. A failure is reported, but the path is still returned.
    std::string Encode(const std::string& wav, const std::string& name) const {
        const std::string ogg = (_dir / name).string();
        const std::string command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ogg;
    }

    fs::path _dir;
};

// A fixture that can't be opened comes back as an empty string, without an error of its own.
std::string FixtureBytes(const std::string& name) {
    std::ifstream in(fs::path(STARWRAP_SOURCE_DIR) / "tests/fixtures/sounds" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The samples are interleaved, left and right in turn, so starting at the channel's number and
// going by two stays within that channel.
float Peak(const std::vector<float>& stereo, int channel) {
    float peak = 0.0f;
    for (size_t i = channel; i < stereo.size(); i += 2) peak = std::max(peak, std::abs(stereo[i]));
    return peak;
}

// A frame is two floats, so the range ends at twice the frame count.
std::vector<float> SamplesOf(const AudioClip& clip) {
    return {clip.Samples(), clip.Samples() + 2 * clip.Frames()};
}

// Whatever the file's format, the clip comes out as the same half second of tone at the mix rate.
void ExpectHalfSecondOf600Hz(const AudioClip& clip, bool mono) {
    // Allows 10 milliseconds either way for what a rate conversion adds or drops at the ends.
    EXPECT_NEAR(clip.Frames(), engine::kMixRate / 2, engine::kMixRate / 100);
    EXPECT_NEAR(clip.Length(), 0.5, 0.01);
    const std::vector<float> samples = SamplesOf(clip);
    // A tone crosses zero twice per cycle: 600 Hz for half a second is 300 cycles, so 600
    // crossings. A clip played at the wrong rate or with its channels muddled would miss this
    // count.
    EXPECT_NEAR(ZeroCrossings(samples, 0), 600, 4);
    EXPECT_NEAR(Peak(samples, 0), 0.5f, 0.03f);
    if (mono) {
        // A mono sound must reach both sides as the very same numbers, so this compares exactly,
        // without a tolerance.
        for (int i = 0; i < clip.Frames(); ++i) ASSERT_EQ(samples[2 * i], samples[2 * i + 1]) << i;
    } else {
        EXPECT_LT(Peak(samples, 1), 0.02f);
    }
}

TEST_F(AudioClipLoad, WavFormatsConvertToTheMixFormat) {
    // Covers the three encodings, one and two channels, and rates both below and above the others,
    // so each conversion is met at least once.
    const WavFormat formats[] = {{Encoding::S16, 1, 22050}, {Encoding::U8, 2, 44100},
                                 {Encoding::S16, 2, 96000}, {Encoding::F32, 1, 48000},
                                 {Encoding::F32, 2, 32000}};
    for (const WavFormat& format : formats) {
        SCOPED_TRACE(::testing::Message() << "channels " << format.channels << " rate " << format.rate
                                          << " encoding " << static_cast<int>(format.encoding));
        LogCapture log;
        const auto clip = AudioClip::Load(Write("shot.wav", WavBytes(format, 600.0, 0.5)));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(log.lines.empty());
        // The clip is named after the file, without folder or extension.
        EXPECT_EQ(clip->Name(), "shot");
        ExpectHalfSecondOf600Hz(*clip, format.channels == 1);
    }
}

// 16-bit sound at the mix rate takes a shorter way than SDL's converter, to the same samples.
TEST_F(AudioClipLoad, SixteenBitWavAtTheMixRateGivesSdlsSamples) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string bytes = WavBytes({Encoding::S16, channels, engine::kMixRate}, 600.0, 0.9);
        const auto clip = AudioClip::Load(Write("sixteen.wav", bytes));
        ASSERT_NE(clip, nullptr);
        // Sends the same bytes through SDL itself to get the samples that the shorter way has to
        // match.
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(channels), engine::kMixRate, AUDIO_F32SYS, 2, engine::kMixRate);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(SDL_AudioStreamPut(stream, bytes.data() + 44, static_cast<int>(bytes.size() - 44)), 0);
        // The converter may hold back the end of its input until it is flushed. Asking for the
        // available bytes before that could give too few.
        ASSERT_EQ(SDL_AudioStreamFlush(stream), 0);
        std::vector<float> converted(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size() * sizeof(float)));
        SDL_FreeAudioStream(stream);
        // The data after the header, at 2 bytes a sample, divided by the channels, gives the
        // frames. No frame may be lost or added on this way.
        ASSERT_EQ(static_cast<size_t>(clip->Frames()), (bytes.size() - 44) / 2 / channels);
        ASSERT_EQ(converted.size(), 2 * static_cast<size_t>(clip->Frames()));
        EXPECT_EQ(SamplesOf(*clip), converted);
    }
}

TEST_F(AudioClipLoad, WavInTheMixFormatLoadsSampleExact) {
    const std::string bytes = WavBytes({Encoding::F32, 2, engine::kMixRate}, 600.0, 0.5);
    const auto clip = AudioClip::Load(Write("exact.wav", bytes));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->Frames(), engine::kMixRate / 2);
    const std::vector<float> samples = SamplesOf(*clip);
    // Compares the raw bits with the file's data, which is stricter than comparing floats: here
    // nothing may be converted at all.
    EXPECT_EQ(std::memcmp(samples.data(), bytes.data() + 44, samples.size() * sizeof(float)), 0);
}

TEST_F(AudioClipLoad, OggVorbisDecodesByContentNotName) {
    const std::string stereo = Encode(Write("music.wav", WavBytes({Encoding::S16, 2, 44100}, 600.0, 0.5)), "music.ogg");
    const std::string mono = Encode(Write("hit.wav", WavBytes({Encoding::S16, 1, 22050}, 600.0, 0.5)), "hit.ogg");
    // Ogg data under a .wav name, so a loader that went by the extension would fail on it.
    fs::copy_file(stereo, _dir / "misnamed.wav");
    LogCapture log;
    for (const auto& [path, isMono] : {std::pair{stereo, false}, {mono, true}, {(_dir / "misnamed.wav").string(), false}}) {
        SCOPED_TRACE(path);
        const auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), fs::path(path).stem().string());
        // Lossy coding may smear a little energy into the silent channel; the tone must survive.
        EXPECT_NEAR(clip->Frames(), engine::kMixRate / 2, engine::kMixRate / 100);
        const std::vector<float> samples = SamplesOf(*clip);
        // The margins for pitch and loudness are wider than for WAV, since a lossy codec does not
        // give back the exact samples.
        EXPECT_NEAR(ZeroCrossings(samples, 0), 600, 6);
        EXPECT_NEAR(Peak(samples, 0), 0.5f, 0.05f);
        if (!isMono) {
            EXPECT_LT(Peak(samples, 1), 0.05f);
        }
    }
    EXPECT_TRUE(log.lines.empty());
}

// Music in the mix format streams: the mixer decodes it as it plays. What it plays must be the
// reference decoder's whole sound, block joins and the loop's return included.
TEST_F(AudioClipLoad, MusicInTheMixFormatStreamsTheWholeSound) {
    const std::string ogg = Encode(Write("track.wav", WavBytes({Encoding::S16, 2, engine::kMixRate}, 440.0, 1.2)), "track.ogg");
    const std::string reference = (_dir / "reference.wav").string();
    // The outside decoder writes the whole track as a WAV, which then loads as an ordinary clip
    // and serves as the answer to compare with.
    ASSERT_EQ(std::system(("oggdec -Q -o '" + reference + "' '" + ogg + "'").c_str()), 0);
    const auto clip = AudioClip::Load(ogg);
    const auto whole = AudioClip::Load(reference);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(whole, nullptr);
    // Checked on both, so the comparison really is between a streamed clip and one held decoded.
    EXPECT_TRUE(clip->streamed());
    EXPECT_FALSE(whole->streamed());
    ASSERT_EQ(clip->Frames(), whole->Frames());

    engine::Mixer mixer;
    engine::VoiceSettings looped;
    looped.loop = true;
    ASSERT_TRUE(mixer.Play(clip.get(), looped).IsValid());
    // Odd pieces, so mixer calls and decoded blocks never line up.
    const int frames = clip->Frames();
    // One and a half times the track, so the sound has to return to its start once and go on well
    // past the join.
    std::vector<float> heard(static_cast<size_t>(frames + frames / 2) * 2);
    for (int at = 0, piece = 0; at < frames + frames / 2; at += piece) {
        // The last piece is cut to what remains, so the mixer never writes past the end of the
        // buffer.
        piece = std::min(701, frames + frames / 2 - at);
        mixer.Mix(heard.data() + 2 * at, piece);
    }
    const float* expected = whole->Samples();
    // The reference went through 16 bits: half a step of difference at most.
    for (int i = 0; i < frames + frames / 2; ++i) {
        // After the last frame the loop must go on at frame 0 directly. A gap or a repeated frame
        // at the join would shift everything after it and fail here.
        const int from = i % frames;
        ASSERT_NEAR(heard[2 * i], expected[2 * from], 1.0f / 32768) << "frame " << i;
        ASSERT_NEAR(heard[2 * i + 1], expected[2 * from + 1], 1.0f / 32768) << "frame " << i;
    }
}

// Found by fuzzing: the reader allocated what a chunk header claimed (4 GB) before noticing
// that the file is 68 bytes long.
TEST_F(AudioClipLoad, AChunkClaimingMoreThanTheFileIsRefusedUnread) {
    std::string wav = WavBytes({Encoding::U8, 2, 8000}, 440.0, 0.001);
    const std::string claim("\x60\x20\xfe\xff", 4);
    // Overwrites the four size bytes right after the chunk's name and leaves the sound itself as
    // it was.
    wav.replace(wav.find("data") + 4, 4, claim);
    const std::string path = Write("claims.wav", wav);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    // One line, and it must give the claimed size, which shows the file was refused for its claim
    // and not for some later failure to read it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("\"data\" chunk claims 4294844512 bytes"), std::string::npos) << log.lines[0].second;
}

TEST_F(AudioClipLoad, BrokenFilesReturnNullAndNameTheFile) {
    // Long enough for several Ogg pages, so damage can sit in the middle of the sound.
    const std::string wav = WavBytes({Encoding::S16, 1, 22050}, 600.0, 3.0);
    std::string ogg;
    {
        const std::string path = Encode(Write("good.wav", wav), "good.ogg");
        std::ifstream in(path, std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(in), {});
        // The cuts below count from the front and from the end, so the file must be long enough
        // for them to mean what their names say.
        ASSERT_GT(ogg.size(), 200u);
    }
    std::string noisyOgg = ogg;
    // Changes every third byte from the hundredth on, which leaves the start of the file intact.
    for (size_t i = 100; i < noisyOgg.size(); i += 3) noisyOgg[i] = static_cast<char>(noisyOgg[i] * 31 + 7);
    std::string flippedOgg = ogg;
    // Flips a single bit in the middle. Ogg pages carry a checksum, so even this much damage can
    // be told from good data.
    flippedOgg[flippedOgg.size() / 2] ^= 0x10;

    // The WAV cases use fixed header positions: 44 bytes is a header with no sound after it, bytes
    // 20 to 43 are the format fields and what follows them, and 24 to 27 are the rate. The strings
    // that hold zero bytes are given their length, since they would otherwise end at the first
    // one.
    const std::pair<std::string, std::string> cases[] = {
        {"empty.wav", ""},
        {"text.ogg", "this is not a sound at all, just some words"},
        {"silent.wav", WavBytes({Encoding::S16, 1, 22050}, 600.0, 0.0)},
        {"header.wav", wav.substr(0, 44)},
        {"halfwav.wav", wav.substr(0, wav.size() / 2)},
        {"badfmt.wav", wav.substr(0, 20) + std::string(24, '\x7f') + wav.substr(44)},
        // 40 minutes at 1 kHz: 2.4 MB that would decode to 900 MB.
        {"long.wav", WavBytes({Encoding::U8, 1, 1000}, 100.0, 2400.0)},
        // Found by fuzzing: a rate of 121 MHz overflowed the resampler's buffer size.
        {"fastrate.wav", wav.substr(0, 24) + std::string("\x1f\x00\x40\x07", 4) + wav.substr(28)},
        {"truncated.ogg", ogg.substr(0, ogg.size() / 2)},
        {"lastpage.ogg", ogg.substr(0, ogg.size() - 50)},
        {"headonly.ogg", ogg.substr(0, 60)},
        {"noisy.ogg", noisyOgg},
        {"flipped.ogg", flippedOgg},
        {"trailing.ogg", ogg + "junk after the stream"},
        // The decoder's chained-file reading lost 8 bytes on a damaged second link.
        {"chained.ogg", FixtureBytes("chained-second-link-damaged.ogg")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = Write(name, bytes);
        // A new capture for each file, so a second message, or one left from the case before,
        // can't hide in the count.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, LogLevel::Error);
        EXPECT_NE(log.lines[0].second.find(path), std::string::npos) << log.lines[0].second;
    }

    // A file that does not exist is tried apart from the others, as those are written first. The
    // error has to pass on the system's reason.
    LogCapture log;
    const std::string missing = (_dir / "no_such_sound.ogg").string();
    EXPECT_EQ(AudioClip::Load(missing), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find(missing), std::string::npos);
    EXPECT_NE(log.lines[0].second.find("No such file"), std::string::npos) << log.lines[0].second;
}

// Crafted files whose last page claims a length no sound has: each is refused before anything
// is reserved for it (it wrapped the buffer size to zero, or asked for terabytes).
TEST_F(AudioClipLoad, AClaimedLengthBeyondTheLimitIsRefusedUnread) {
    const fs::path fixtures = fs::path(STARWRAP_SOURCE_DIR) / "tests/fixtures/sounds";
    for (const char* name : {"four-channels-claiming-2e62-frames.ogg", "mono-claiming-2e40-frames.ogg",
                             "mono-claiming-2e63-frames.ogg", "stereo-48k-claiming-2e40-frames.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = (fixtures / name).string();
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].second.find(path), std::string::npos) << log.lines[0].second;
        // The text shows that the length limit did the refusing. Any other error would also give a
        // null clip, but not this message.
        EXPECT_NE(log.lines[0].second.find("minutes long; at most 20 are loaded"), std::string::npos) << log.lines[0].second;
    }
}

// A streamed track whose first audio page holds one packet, so its first samples need a page
// the decoder has not read while opening: the clip's first frame and every later block come
// from the bytes the clip keeps, never from the buffer the file was read into.
TEST_F(AudioClipLoad, AStreamedClipReadsTheBytesItKeeps) {
    const std::string ogg =
        (fs::path(STARWRAP_SOURCE_DIR) / "tests/fixtures/sounds/stereo-48k-first-samples-on-the-second-page.ogg").string();
    const std::string reference = (_dir / "reference.wav").string();
    // Decodes the same fixture with the outside tool, so the expected samples do not depend on the
    // decoder being tested.
    ASSERT_EQ(std::system(("oggdec -Q -o '" + reference + "' '" + ogg + "'").c_str()), 0);
    auto clip = AudioClip::Load(ogg);
    const auto whole = AudioClip::Load(reference);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_TRUE(clip->streamed());
    ASSERT_EQ(clip->Frames(), whole->Frames());
    engine::Mixer mixer;
    ASSERT_TRUE(mixer.Play(clip.get(), {}).IsValid());
    std::vector<float> heard(static_cast<size_t>(clip->Frames()) * 2);
    // Asks for the whole clip in one call, so a single Mix has to go through many decoded blocks,
    // starting with the very first frame.
    mixer.Mix(heard.data(), clip->Frames());
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_NEAR(heard[i], whole->Samples()[i], 1.0f / 32768) << "sample " << i;
}

// A page fetches most sounds after it starts: a clip whose file is listed in later.txt loads
// empty, plays nothing, and takes the file's sound once it arrives; one that arrives damaged
// stays empty and says which file.
TEST_F(AudioClipLoad, AClipListedAsComingLaterLoadsEmptyAndIsFilledWhenItArrives) {
    fs::create_directories(_dir / "sounds");
    // The list gives paths from the asset folder down. It names here.wav as well, although that
    // file is already present.
    Write("later.txt", "sounds/late.wav\nsounds/broken.wav\nsounds/here.wav\n");
    const std::string tone = WavBytes({Encoding::S16, 1, 22050}, 600.0, 0.5);
    Write("sounds/here.wav", tone);
    engine::Assets assets({_dir});
    std::vector<fs::path> wanted;
    // Records each file that is asked for, so the test can check both which one it was and how
    // many there were.
    assets.SetOnWanted([&wanted](const fs::path& file) { wanted.push_back(file); });

    const struct {
        const char* name;
        std::string arrives;
        bool sounds;
    } cases[] = {{"late", tone, true}, {"broken", "RIFF and nothing else", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip* clip = assets.Get<AudioClip>(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->arriving());
        EXPECT_EQ(clip->Frames(), 0);
        engine::Mixer mixer;
        EXPECT_FALSE(mixer.Play(clip, {}).IsValid()) << "nothing to play yet";
        const fs::path file = _dir / "sounds" / (std::string(c.name) + ".wav");
        EXPECT_EQ(wanted.back(), file) << "asked for before the rest";

        // The file is put in place before Arrived is called, since that call is what makes the
        // clip read it.
        Write("sounds/" + std::string(c.name) + ".wav", c.arrives);
        LogCapture log;
        assets.Arrived(file);
        EXPECT_FALSE(clip->arriving());
        // Code that took the pointer while the clip was empty can go on using it: the sound is
        // filled into the same object.
        EXPECT_EQ(assets.Get<AudioClip>(c.name), clip) << "the same clip, filled in";
        if (c.sounds) {
            ExpectHalfSecondOf600Hz(*clip, true);
            EXPECT_TRUE(log.lines.empty());
        } else {
            // A damaged arrival also ends the waiting, so the clip counts as arrived and stays
            // silent.
            EXPECT_EQ(clip->Frames(), 0);
            ASSERT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_NE(log.lines[0].second.find(file.string()), std::string::npos) << log.lines[0].second;
        }
    }
    const AudioClip* here = assets.Get<AudioClip>("here");
    ASSERT_NE(here, nullptr);
    EXPECT_FALSE(here->arriving()) << "a listed file already in place loads as any other";
    EXPECT_GT(here->Frames(), 0);
    std::string error;
    EXPECT_EQ(assets.Get<AudioClip>("unlisted", &error), nullptr);
    EXPECT_NE(error.find("no clip named \"unlisted\""), std::string::npos) << error;
    // Two files in all, the two that were missing. Asking again for a clip, one already in place,
    // or one on no list must not add a request.
    EXPECT_EQ(wanted.size(), 2u);
}

}  // namespace
