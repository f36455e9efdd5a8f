#pragma once
/** An instance's settings chunks in a file of the host's own: every chunk record whole (header and body), so
    names and versions come back as they were saved. */
#include "QVRHost_ChunkRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QVRHost
{
/** Writes the chunks through an OutputFile; false with `error` on failure (the destination left untouched).
 */
bool WriteSettingsFile(const std::string& path, const std::vector<ChunkRecord>& chunks, std::string& error);

/** Reads a settings file; false with `error` for a file that is missing, not a settings file, or cut short.
 */
bool ReadSettingsFile(const std::string& path, std::vector<ChunkRecord>& chunks, std::string& error);

/** Reads the bytes of a settings file named `name` (in messages); false with `error` for bytes that are not a
    settings file or are cut short. `chunks` changes only on success. */
bool ParseSettings(const std::vector<uint8_t>& bytes, const std::string& name,
                   std::vector<ChunkRecord>& chunks, std::string& error);
} // namespace QVRHost
