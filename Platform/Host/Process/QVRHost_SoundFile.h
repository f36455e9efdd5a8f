#pragma once
/** Sound files for the host: any file the sound-file library reads, and WAV, AIFF or FLAC files written
   through an OutputFile, so an output appears only when it was written completely. */
#include <cstdint>
#include <memory>
#include <string>

struct sf_private_tag;

namespace QVRHost
{
class OutputFile;

class SoundFileReader
{
  public:
    static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string& error);
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    double SampleRate() const noexcept { return mRate; }
    int32_t Channels() const noexcept { return mChannels; }
    int64_t Frames() const noexcept { return mFrames; }
    /** Up to `frames` interleaved frames; the number read (0 at the end), -1 with `error` on a read failure.
     */
    int64_t Read(float* interleaved, int64_t frames, std::string& error);

  private:
    SoundFileReader() = default;
    sf_private_tag* mFile = nullptr;
    std::string mPath;
    double mRate = 0.0;
    int32_t mChannels = 0;
    int64_t mFrames = 0;
};

class SoundFileWriter
{
  public:
    /** A writer for `path`, whose extension picks the format: .wav and .aif/.aiff as 32-bit float, .flac as
        24-bit. Null with `error` for another extension or when the file cannot be made. */
    static std::unique_ptr<SoundFileWriter> Create(const std::string& path, double sampleRate,
                                                   int32_t channels, std::string& error);
    /** Discards the file unless it was committed. */
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    bool Write(const float* interleaved, int64_t frames, std::string& error);
    /** Finishes the file and puts it in place under its name. */
    bool Commit(std::string& error);

  private:
    SoundFileWriter();
    std::unique_ptr<OutputFile> mOutput;
    sf_private_tag* mFile = nullptr;
    std::string mPath;
};
} // namespace QVRHost
