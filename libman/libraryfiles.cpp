#include "libman/libraryfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/binfile.h"
#include "core/errortrap.h"
#include "core/pathutil.h"
#include "core/stringlist.h"
#include "layout/library.h"
#include "layout/msgtext.h"
#include "libman/libmanhooks.h"
#include "platform/filebeside.h"
#include "platform/winbase.h"

namespace {
enum : int {
    MSG_READ_ONLY = 61453,
    MSG_COMPACT_FAILED = 61512,
    MSG_PARTS_LEFT_OUT = 61513,
    MSG_BACKUP_FAILED = 61514,
    MSG_TOO_OLD_TO_COMPACT = 61515,
};

std::string with_ext(const std::string& path, const char* ext) {
    char out[LIBRARY::PATH_SIZE + 8];
    return path_set_ext(out, path.c_str(), ext) ? std::string(out) : std::string();
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string system_error(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// The whole file, or false when it cannot be read.
bool read_whole_file(const char* path, std::vector<uint8_t>& data) {
    std::FILE* f = open_regular_file(path, "rb");
    if (!f) return false;
    const bool ok = read_rest_of_file(f, data);
    std::fclose(f);
    return ok;
}

// Copies every live part of the source into the held-open copy: one block per data offset,
// under all the names at that offset, with the source entry's time stamp. The names of the
// parts whose block cannot be read are collected.
void copy_parts(LIBRARY& source, LIBRARY& copy, std::vector<std::string>& unreadable) {
    std::set<int32_t> done;
    const LIBRARY::DIRECTORY& entries = source.directory();
    for (int32_t i = 0; i < entries.count(); ++i) {
        const LIBENTRY* entry = entries[i];
        if (!done.insert(entry->offset).second) continue; // another name of a part copied already
        const LIBRARY::BLOCK block = source.read_entry(entry);
        if (block.empty()) {
            unreadable.emplace_back(entry->name);
            continue;
        }
        STRINGLIST names;
        source.names_at(entry->offset, names);
        const int32_t at = copy.add(entry->name, block.data());
        if (names.count() > 1) copy.set_names(at, names);
        // Held open, the copy's directory is written from memory when it is released.
        LIBRARY::DIRECTORY& copied = copy.directory();
        for (int32_t k = 0; k < copied.count(); ++k)
            if (copied[k]->offset == at) copied[k]->time_stamp = entry->time_stamp;
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}
} // namespace

void create_library(LIBRARY& library, const char* path, const char* type_text, int16_t max_prefixes,
                    int16_t max_entries) {
    if (!path || !*path || max_prefixes < 0 || max_entries < 0)
        ERRORTRAP::raise(LIBRARY::CREATE_FAILED, "Cannot create library %s", path ? path : "");
    library.set_header(type_text, max_prefixes, max_entries);
    std::vector<uint8_t> bytes(
        static_cast<size_t>(LIBRARY::HEADER_SIZE) +
            static_cast<size_t>(LIBRARY::PREFIX_SIZE) * static_cast<size_t>(max_prefixes) +
            static_cast<size_t>(LIBRARY::ENTRY_SIZE) * static_cast<size_t>(max_entries),
        0);
    std::memcpy(bytes.data(), library.header(), LIBRARY::HEADER_SIZE);
    // A new file takes the place of any old one only once it is complete.
    if (!save_file_atomic(path, bytes.data(), bytes.size()))
        ERRORTRAP::raise(LIBRARY::CREATE_FAILED, "Cannot create library %s", path);
}

void copy_library_layout(LIBRARY& library, const char* path, LIBRARY& source, int objects) {
    int maximum = objects;
    if (objects == SAME_MAXIMUM) maximum = source.max_entries();
    if (objects == DOUBLE_MAXIMUM) maximum = std::min(2 * static_cast<int>(source.max_entries()), 32767);
    if (maximum > 32767) maximum = -1; // more than the header can say: refused as negative
    char type[LIBRARY::TYPE_SIZE + 1] = {};
    std::memcpy(type, source.type_text(), LIBRARY::TYPE_SIZE);
    const int16_t max_prefixes = source.max_prefixes();
    create_library(library, path, type, max_prefixes, static_cast<int16_t>(maximum));
    if (!library.open(path, nullptr, 0, 1))
        ERRORTRAP::raise(LIBRARY::CREATE_FAILED, "Cannot create library %s", path);
    if (max_prefixes > 0) {
        std::vector<char> slots(static_cast<size_t>(max_prefixes) * LIBRARY::PREFIX_SIZE);
        const int n = source.get_prefixes(slots.data(), max_prefixes);
        if (n > 0) library.set_prefixes(slots.data(), n);
    }
}

int compact_library(LIBRARY& library, const char* target) {
    LIBMANHOOKS* ui = libman_hooks();
    const std::string own = library.path();
    if (!library.is_open() || own.empty()) return 0;
    if (library.read_only()) {
        ui->warn(message_text(MSG_READ_ONLY, "s", own.c_str()));
        return 1;
    }
    if (library.version() < 300) {
        // Their blocks have 16-bit lengths, which a new library does not take.
        ui->warn(message_text(MSG_TOO_OLD_TO_COMPACT, "s", own.c_str()));
        return 1;
    }
    const std::string final_path = target && *target ? std::string(target) : own;
    const std::string tmp = with_ext(final_path, "TMP"), bak = with_ext(final_path, "BAK");
    char type[LIBRARY::TYPE_SIZE + 1] = {};
    std::memcpy(type, library.type_text(), LIBRARY::TYPE_SIZE);
    const int indexed = library.indexed();

    auto failed = [&](const std::string& why) {
        DeleteFile(tmp.c_str());
        ui->warn(message_text(MSG_COMPACT_FAILED, "ss", own.c_str(), why.c_str()));
    };
    auto reopen = [&]() {
        int opened = 0;
        if (trap_run([&] { opened = library.open(own.c_str(), type, indexed, 0); }) != 0)
            ui->warn(ERRORTRAP::message());
        return opened;
    };
    if (tmp.empty() || bak.empty()) {
        failed("the path is too long");
        return 1;
    }

    // The copy is made beside the target and complete before any file changes its name.
    std::vector<std::string> unreadable;
    const int code = trap_run([&] {
        library.refresh(); // what the file holds now, should another program have changed it
        LIBRARY copy;
        copy_library_layout(copy, tmp.c_str(), library, SAME_MAXIMUM);
        copy_parts(library, copy, unreadable);
        copy.close();
    });
    if (code != 0) {
        failed(ERRORTRAP::message());
        return library.is_open();
    }
    // The compacted file keeps the permissions of the one it replaces.
    struct stat old_mode;
    if (stat(final_path.c_str(), &old_mode) == 0) chmod(tmp.c_str(), old_mode.st_mode & 07777);

    if (trap_run([&] { library.close(); }) != 0) {
        failed(ERRORTRAP::message());
        return reopen();
    }
    // The old file gets its back-up name as a second name first, and the copy then takes its
    // place in one rename: at every moment the library's name names a whole library.
    const bool had_target = exists(final_path);
    if (exists(bak) && unlink(bak.c_str()) != 0) {
        failed(system_error("cannot remove", bak, errno));
        return reopen();
    }
    if (had_target && !link_or_copy(final_path, bak)) {
        failed(system_error("cannot keep the old file as", bak, errno));
        return reopen();
    }
    if (!put_in_place(tmp, final_path)) {
        const std::string why = system_error("cannot rename", tmp, errno);
        if (had_target) unlink(bak.c_str());
        failed(why);
        return reopen();
    }
    if (!unreadable.empty())
        ui->warn(message_text(MSG_PARTS_LEFT_OUT, "sss", own.c_str(), joined(unreadable).c_str(),
                              had_target ? bak.c_str() : own.c_str()));
    return reopen();
}

int backup_library(LIBRARY& library) {
    const std::string path = library.path();
    const std::string bak = with_ext(path, "BAK");
    std::vector<uint8_t> data;
    if (path.empty() || bak.empty() || !read_whole_file(path.c_str(), data) ||
        !save_file_atomic(bak.c_str(), data.data(), data.size())) {
        libman_hooks()->warn(
            message_text(MSG_BACKUP_FAILED, "ss", bak.empty() ? path.c_str() : bak.c_str(), path.c_str()));
        return 0;
    }
    return 1;
}
