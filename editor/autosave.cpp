#include "editor/autosave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/strfuncs.h"
#include "editor/pcbeditor.h"
#include "forms/alert.h"
#include "layout/designfile.h"
#include "layout/stylefile.h"
#include "platform/winbase.h"

int32_t autosave_minutes = 15;

namespace {

AUTOSAVESTATE state = AUTOSAVESTATE::CLOSED;
int file = -1;
std::string path;
std::time_t last_save = 0;

// The largest autosave file read back (a bigger one is not this program's).
constexpr long long MAX_AUTOSAVE_SIZE = 1LL << 30;

bool write_all(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    off_t at = 0;
    while (n > 0) {
        const ssize_t w = pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        at += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Replaces the file's content by the bytes and puts them on disc.
bool rewrite(int fd, const void* data, size_t n) {
    return write_all(fd, data, n) && ftruncate(fd, static_cast<off_t>(n)) == 0 && fsync(fd) == 0;
}

bool read_whole(int fd, std::vector<unsigned char>& out) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_AUTOSAVE_SIZE) return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t r = pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

int32_t le32(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// What a file's trailer says: NOTHING (no design kept in it), NAMED (a design and its name,
// the offset and length fitting the file exactly) or DAMAGED.
enum class TRAILER { NOTHING, NAMED, DAMAGED };
TRAILER read_trailer(const std::vector<unsigned char>& bytes, std::string& name) {
    const size_t size = bytes.size();
    if (size == 0) return TRAILER::NOTHING;
    if (size < 4) return TRAILER::DAMAGED;
    const int32_t at = le32(bytes.data() + size - 4);
    if (size == 4 && at == 0) return TRAILER::NOTHING;
    if (at < 0 || static_cast<size_t>(at) + 6 > size) return TRAILER::DAMAGED;
    const size_t n = static_cast<size_t>(bytes[at]) | static_cast<size_t>(bytes[at + 1]) << 8;
    if (static_cast<size_t>(at) + 2 + n != size - 4) return TRAILER::DAMAGED;
    if (n == 0) return TRAILER::NOTHING;
    name.assign(reinterpret_cast<const char*>(bytes.data() + at + 2), n);
    return TRAILER::NAMED;
}

// The number of "<prefix>XXXX.ASV", or -1 when the name is not one.
int file_number(const char* file_name, size_t prefix_length) {
    int n = 0;
    for (size_t i = prefix_length; i < prefix_length + 4; ++i) {
        const char c = file_name[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return -1;
        n = n * 16 + digit;
    }
    return std::strcmp(file_name + prefix_length + 4, ".ASV") == 0 ? n : -1;
}

// An autosave file that cannot be read back goes aside, where no later start offers it again.
void quarantine(const std::string& damaged) {
    const std::string aside = damaged + ".damaged";
    if (std::rename(damaged.c_str(), aside.c_str()) != 0) std::remove(damaged.c_str());
    alert_show(
        ALERT_WARNING, "+OK",
        "The autosave file %s could not be read back; it was renamed %s and the design was not recovered.",
        damaged.c_str(), aside.c_str());
}

// Offers the file (open and locked by this run) for recovery. true when its design was restored
// (the file then stays this run's); otherwise it has been deleted or put aside.
bool offer(PCBEDITOR& editor, int fd, const std::string& where) {
    std::vector<unsigned char> bytes;
    std::string name;
    const TRAILER trailer = read_whole(fd, bytes) ? read_trailer(bytes, name) : TRAILER::DAMAGED;
    if (trailer == TRAILER::DAMAGED) {
        quarantine(where);
        return false;
    }
    if (trailer == TRAILER::NOTHING ||
        alert_show(ALERT_QUESTION, "+Yes\\No", "Recover design: '%s'?", name.c_str()) != 0) {
        std::remove(where.c_str());
        return false;
    }
    MEMSTREAM stream;
    stream.from_buffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    int read = 0;
    const int code = trap_run([&] { read = layout_autosave_read(editor, where.c_str(), stream); });
    if (code == 0 && read) return true;
    // Whatever was read before the fault is dropped: the design starts empty.
    layout_clear(editor);
    load_default_styles();
    editor.set_name(UNTITLED_NAME);
    editor.modified = 0;
    quarantine(where);
    return false;
}

} // namespace

void autosave_open(PCBEDITOR& editor, const char* prefix) {
    autosave_end(1);
    state = AUTOSAVESTATE::CLOSED;
    char folder[MAX_PATH];
    const DWORD length = get_state_path(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return;
    const size_t prefix_length = std::strlen(prefix);

    // Every file no running copy holds is taken (opened and locked) before this run's own is
    // made; the numbers held by running copies are passed over.
    struct ORPHAN {
        int fd;
        std::string where;
    };
    std::vector<ORPHAN> orphans;
    int n = 0;
    const std::string pattern = std::string(folder) + prefix + "????.ASV";
    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const int c = file_number(found.cFileName, prefix_length);
            if (c < 0) continue;
            const std::string where = std::string(folder) + found.cFileName;
            const int fd = open(where.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            struct stat st;
            const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
            if (fd >= 0 && regular && flock(fd, LOCK_EX | LOCK_NB) == 0) {
                orphans.push_back({fd, where});
                continue;
            }
            // Held by another copy (or not a file this run may use): its number is taken.
            if (fd >= 0) close(fd);
            n = std::max(n, c + 1);
        } while (FindNextFile(search, &found));
        FindClose(search);
    }

    // This run's own file, made new; a name that exists already moves on to the next number.
    int own = -1;
    std::string own_path;
    for (; n <= 0xFFFF; ++n) {
        char name[MAX_PATH];
        std::snprintf(name, sizeof name, "%s%s%04X.ASV", folder, prefix, static_cast<unsigned>(n));
        own = open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (own >= 0) {
            own_path = name;
            break;
        }
        if (errno != EEXIST) break;
    }
    if (own >= 0 && flock(own, LOCK_EX | LOCK_NB) != 0) {
        close(own);
        std::remove(own_path.c_str());
        own = -1;
    }

    // Recovery: the orphans in turn until a design is restored; the file of the design
    // restored becomes this run's.
    bool restored = false;
    for (ORPHAN& o : orphans) {
        if (!restored && offer(editor, o.fd, o.where)) {
            restored = true;
            if (own >= 0) {
                close(own);
                std::remove(own_path.c_str());
            }
            own = o.fd;
            own_path = o.where;
            continue;
        }
        close(o.fd);
    }
    if (own >= 0) {
        file = own;
        path = own_path;
        state = AUTOSAVESTATE::OPEN;
    }
    last_save = std::time(nullptr);
}

void autosave_end(int keep) {
    if (state != AUTOSAVESTATE::OPEN) return;
    if (!keep) std::remove(path.c_str());
    close(file);
    file = -1;
    path.clear();
    state = keep ? AUTOSAVESTATE::KEPT : AUTOSAVESTATE::CLOSED;
}

void autosave_reset() {
    if (file < 0) return;
    const unsigned char empty[4] = {};
    rewrite(file, empty, sizeof empty);
}

int autosave_write(PCBEDITOR& editor) {
    if (file < 0) return 0;
    last_save = std::time(nullptr);
    if (!editor.modified) return 0;
    MEMSTREAM image;
    layout_autosave_write(editor, image);
    if (image.size() <= 0) return 0;
    return rewrite(file, image.data(), static_cast<size_t>(image.size())) ? 1 : 0;
}

void autosave_tick(PCBEDITOR& editor) {
    if (autosave_minutes <= 0 || file < 0) return;
    if (std::difftime(std::time(nullptr), last_save) < 60.0 * autosave_minutes) return;
    autosave_write(editor);
}

AUTOSAVESTATE autosave_state() {
    return state;
}

const std::string& autosave_path() {
    return path;
}
