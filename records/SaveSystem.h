#pragma once
// The save file: one PlayerData record tree in the .NET binary object serialisation format.
//
// Saving replaces the file atomically (save.dat.tmp in the same directory, flushed to disk, then
// renamed over the old one), so a crash during a save leaves either the old or the new file;
// the one it replaces stays as save.dat.bak. A save.dat that is a link is written through: the
// files live beside the link's target. At start-up a leftover save.dat.tmp that holds a whole
// save newer than save.dat completes the interrupted save; any other leftover is removed.
// A file that exists but cannot be read as a PlayerData is never overwritten: it is renamed
// aside (save.dat.unreadable-<time>) and save.dat.bak is loaded instead, if it can be.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nrbf/Nrbf.h"
#include "records/SaveRecords.h"

// A stream that is valid NRBF but not a PlayerData tree of the expected shape.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes and reads the save file's record tree in MS-NRBF.
class SaveSystem {
public:
    SaveSystem() = delete;

    // The library the record classes are written under; any library name is accepted on reading.
    static constexpr const char* kLibrary = "GooGarrison, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // PlayerData <-> value graph. FromValue throws SaveFormatError when the root is not a
    // PlayerData or a field holds a value of the wrong kind; a missing field or a null list or
    // entry reads as its default.
    static gg::nrbf::ValuePtr ToValue(const PlayerData& data);
    static PlayerData FromValue(const gg::nrbf::ValuePtr& root);

    // PlayerData <-> bytes. Decode throws gg::nrbf::Error or SaveFormatError.
    static std::vector<std::uint8_t> Encode(const PlayerData& data);
    static PlayerData Decode(std::span<const std::uint8_t> bytes);

    // Writes the file atomically, creating its directory when missing. False when nothing could
    // be written (the old file is then untouched), with "cannot save to <path>: <reason>
    // (<system's words>)" in *error and the reason alone, in plain words, in *plain.
    static bool Save(const PlayerData& data, const std::filesystem::path& filePath, std::string* error = nullptr,
                     std::string* plain = nullptr);

    // The file a save to `filePath` replaces: the end of its chain of links, or itself.
    static std::filesystem::path Resolve(const std::filesystem::path& filePath);
    // Beside the resolved file: the one temporary name, and the previous save.
    static std::filesystem::path TempPath(const std::filesystem::path& target);
    static std::filesystem::path BackupPath(const std::filesystem::path& target);

    // Deals with what an interrupted save left: completes it from a whole, newer temporary
    // file (true), and removes every other leftover.
    static bool Recover(const std::filesystem::path& filePath);

    struct LoadResult {
        enum class Status { Loaded, NotFound, Unreadable };
        Status status = Status::NotFound;
        std::optional<PlayerData> data;    // when Loaded
        std::string problem;               // when Unreadable: why
        std::filesystem::path keptAs;      // when Unreadable: where the file now is (empty if it could not be moved)
        bool fromBackup = false;           // when Unreadable: data is the previous save, save.dat.bak
        bool recovered = false;            // an interrupted save was completed first
        // There was no save file, only the previous save (save.dat.bak): Loaded from it (it is the
        // save file again), or Unreadable with the backup kept as keptAs.
        bool backupOnly = false;
    };

    // Recovers an interrupted save, then reads the file. No file: the backup alone is read, else
    // nothing (a new game; a folder that cannot be looked into is logged). A file that cannot be read as a PlayerData (or is not
    // a regular file) is renamed aside and the backup read.
    static LoadResult Read(const std::filesystem::path& filePath);

    // The PlayerData at the path (or its backup), or nothing (no file, or an unreadable one, set aside).
    static std::optional<PlayerData> Load(const std::filesystem::path& filePath);

    // The settings panel's "Export": a copy of the save at `filePath` (read through its link and
    // checked, as --export-save does) beside it, named save-export-<date>-<time>.dat and never
    // over another file. The copy's path, or empty with the reason in plain words in *why.
    static std::filesystem::path ExportBeside(const std::filesystem::path& filePath, std::string* why);

    // What a start at `filePath` begins from, as input records check it: 16 hex digits of a
    // 64-bit FNV-1a over the save file's bytes (an interrupted save completed first), or nothing
    // when there is no save yet.
    static std::optional<std::string> Checksum(const std::filesystem::path& filePath);

    // Keeps the save file (through its link) as it is now under a second name beside it,
    // <name>.<tag>-<date>-<time>, never over another file. The kept path, or empty.
    static std::filesystem::path KeepCopy(const std::filesystem::path& filePath, const std::string& tag);

    // Moves an unreadable file out of the way under a name no file has yet; the moved path, or
    // empty when it could not be moved.
    static std::filesystem::path SetAside(const std::filesystem::path& filePath);
};

// `goo-garrison --export-save FILE`: a copy of the save at `savePath` (through its link, if it is
// one) written to `file` as every save is written, after checking that it reads. `file` must be a
// regular file or not exist yet: a directory, a link or a device there is refused. Nothing in the
// data directory changes. A line on `out` says where the copy went, or one on `err` why nothing
// was written; returns the exit status (0, or 1).
int ExportSave(const std::filesystem::path& savePath, const std::filesystem::path& file, std::ostream& out, std::ostream& err);
// `goo-garrison --import-save FILE`: reads `file` as a start-up load reads the save (a regular file
// holding a whole PlayerData), keeps the current save as save.dat.before-import-<date>-<time>,
// then saves the imported progress to `savePath` the usual way (atomically, keeping save.dat.bak).
// A file that does not read is refused with the reason on `err` and nothing changes. Values no
// play reaches are mended as a start-up load mends them (MendSave, against `bounds`), and named
// on `err`.
struct SaveBounds;
int ImportSave(const std::filesystem::path& file, const std::filesystem::path& savePath, std::ostream& out, std::ostream& err,
               const SaveBounds& bounds);

// `goo-garrison --dump-save FILE`: the file's object tree as JSON on `out` (class names, fields
// in member order, values), or a message naming the file on `err`. Returns the exit status:
// 0 for a readable save file, 1 otherwise.
int DumpSave(const std::string& path, std::ostream& out, std::ostream& err);
// The same for bytes already read; `path` only names them in messages.
int DumpSaveBytes(std::span<const std::uint8_t> bytes, const std::string& path, std::ostream& out, std::ostream& err);
