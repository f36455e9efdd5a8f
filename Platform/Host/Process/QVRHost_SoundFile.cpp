/*
 * Wraps libsndfile for reading any file it opens and for writing WAV, AIFF or FLAC. A reader opens
 * by path and keeps the rate, channel count and frame count from SF_INFO. A writer picks the
 * format from the extension, creates an OutputFile and opens libsndfile on that file's descriptor,
 * so the encoded bytes go into the OutputFile. Commit must close the libsndfile handle first,
 * which writes the final header sizes, and only then commit the OutputFile.
 */
#include "QVRHost_SoundFile.h"

#include "QVRHost_OutputFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace QVRHost
{
namespace
{
std::string Lowercase(std::string text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/** The sound-file format an output path asks for, or 0. */
int FormatFor(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "out.d/render" has no extension and
    // gets 0.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 0;
    // Case is ignored, so "Mix.WAV" selects WAV.
    const std::string extension = Lowercase(path.substr(dot + 1));
    if (extension == "wav")
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    if (extension == "aif" || extension == "aiff")
        return SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
    if (extension == "flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    return 0;
}
} // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    std::unique_ptr<SoundFileReader> reader(new SoundFileReader);
    reader->mFile = file;
    reader->mPath = path;
    reader->mRate = info.samplerate;
    reader->mChannels = info.channels;
    reader->mFrames = info.frames;
    return reader;
}

SoundFileReader::~SoundFileReader()
{
    if (mFile)
        sf_close(mFile);
}

int64_t SoundFileReader::Read(float* interleaved, int64_t frames, std::string& error)
{
    const sf_count_t read = sf_readf_float(mFile, interleaved, frames);
    // A short read without a library error is the end of the file, so the count read so far is
    // returned, and 0 once nothing is left.
    if (read < frames && sf_error(mFile) != SF_ERR_NO_ERROR)
    {
        error = "cannot read " + mPath + ": " + sf_strerror(mFile);
        return -1;
    }
    return read;
}

SoundFileWriter::SoundFileWriter() = default;

std::unique_ptr<SoundFileWriter> SoundFileWriter::Create(const std::string& path, double sampleRate,
                                                         int32_t channels, std::string& error)
{
    const int format = FormatFor(path);
    if (format == 0)
    {
        error = "cannot write " + path + ": the output is written as .wav, .aif, .aiff or .flac";
        return nullptr;
    }
    std::unique_ptr<SoundFileWriter> writer(new SoundFileWriter);
    writer->mPath = path;
    // OutputFile::Create fills `error` itself when it fails.
    writer->mOutput = OutputFile::Create(path, error);
    if (!writer->mOutput)
        return nullptr;
    SF_INFO info{};
    // The rate is truncated, so 44100.9 becomes 44100.
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = channels;
    info.format = format;
    // SF_FALSE leaves the descriptor open when libsndfile closes, so the OutputFile keeps
    // ownership of it. On failure below, the writer is destroyed uncommitted.
    writer->mFile = sf_open_fd(writer->mOutput->Descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (writer->mFile == nullptr)
    {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    // Only the FLAC subformat is not float here. Clipping makes libsndfile limit float samples
    // outside [-1, 1] instead of letting them wrap in the 24-bit integers.
    if ((format & SF_FORMAT_SUBMASK) != SF_FORMAT_FLOAT)
        sf_command(writer->mFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The peak chunk carries a time stamp: without it the same render gives the same file.
    sf_command(writer->mFile, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return writer;
}

SoundFileWriter::~SoundFileWriter()
{
    if (mFile)
        sf_close(mFile);
}

bool SoundFileWriter::Write(const float* interleaved, int64_t frames, std::string& error)
{
    // Any count short of `frames` is treated as a failure.
    if (sf_writef_float(mFile, interleaved, frames) != frames)
    {
        error = "cannot write " + mPath + ": " + sf_strerror(mFile);
        return false;
    }
    return true;
}

bool SoundFileWriter::Commit(std::string& error)
{
    // Closing writes the header's final sizes.
    const int closed = sf_close(mFile);
    // Cleared so the destructor does not close the handle a second time.
    mFile = nullptr;
    if (closed != 0)
    {
        error = "cannot write " + mPath + ": " + sf_error_number(closed);
        return false;
    }
    return mOutput->Commit(error);
}
} // namespace QVRHost
