/*
 * Reads and changes a part library file made of a header, a prefix table, a directory and then the
 * part blocks. A change opens and locks the file, rereads the tables so that other programs' edits
 * are kept, writes any block, then writes the directory and lets the file go. While the library is
 * held, the file stays open and locked, the tables in memory count as current, and the directory
 * is written only when the hold ends. Failures pass through one function that releases the file
 * before raising the error. Several directory entries may point at the same block, which is how a
 * part has more than one name.
 */
#include "layout/library.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/errortrap.h"
#include "core/pathutil.h"
#include "core/strfuncs.h"
#include "core/uihooks.h"
#include "platform/lefield.h"
#include "platform/winbase.h"

namespace {
// The extra byte is for the terminator: "PACKAGE LIBRARY" with its end mark takes 16 characters,
// so the array needs 17.
const char kind_texts[5][LIBRARY::TYPE_SIZE + 1] = {
    "DEVICE LIBRARY\x1A", "SYMBOL LIBRARY\x1A", "PACKAGE LIBRARY\x1A",
    "QUOR_SYM_LIB\x1A",   "MODEL LIBRARY\x1A",
};
// Type texts of old files and the kinds they are read as.
const char old_package_text[] = "QUOR_PKG_LIB\x1A"; // with its NUL: 14 bytes compared
const char old_symbol_text[] = "QUOR_SYM_LIB\x1A";

int32_t now() {
    return static_cast<int32_t>(std::time(nullptr));
}

// Takes the lock on bytes 0-15 of the open file description, waiting a little while another
// program holds it. A file system without such locks is used unlocked.
bool lock_header(int fd, short type) {
    // Zero-filling matters beyond tidiness: locks on an open file description require l_pid to be
    // 0.
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 16;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LIBRARY::LOCK_WAIT_MS);
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno == EINTR) continue;
        // EAGAIN and EACCES mean that someone else holds the lock, so only these two lead to
        // waiting; other errors count as "no locks here" and let the caller go on.
        if (errno != EAGAIN && errno != EACCES) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// After a failed append: the torn tail goes (nothing points at it either way).
void cut_back(int fd, int64_t size) {
    while (ftruncate(fd, size) != 0 && errno == EINTR) {
    }
}

bool file_is_writable(const char* path) {
    // Read-only is the attribute (the owner's write permission), whoever runs the program.
    return access(path, W_OK) == 0 && (GetFileAttributes(path) & FILE_ATTRIBUTE_READONLY) == 0;
}
} // namespace

// Inserting under a name already present replaces the old entry; add() depends on that when a part
// is stored again.
LIBRARY::LIBRARY() : directory_(100, SORTEDARRAY::FREE_AND_REPLACE, nullptr) {}

LIBRARY::~LIBRARY() {
    // A destructor cannot pass an error on: a failed write-back is dropped here.
    trap_run([this] { close(); });
    // Clears the hold even if close() was cut short, since release() does nothing while it is set.
    held_ = 0;
    release();
    directory_.delete_all();
}

int16_t LIBRARY::field16(int at) const {
    return get_le16_signed(header_ + at);
}

void LIBRARY::set_field16(int at, int16_t value) {
    put_le16(header_ + at, static_cast<uint16_t>(value));
}

const char* LIBRARY::kind_text(int kind) {
    return kind >= 0 && kind < 5 ? kind_texts[kind] : "";
}

// Fills the whole field, padding with zeros, so that two type fields can be compared with one
// memcmp. A text as long as the field has no terminator in it.
void LIBRARY::type_bytes(const char* text, uint8_t* out) {
    std::memset(out, 0, TYPE_SIZE);
    if (text) std::memcpy(out, text, strnlen(text, TYPE_SIZE));
}

void LIBRARY::map_type_text(uint8_t* type) {
    if (std::memcmp(type, old_package_text, sizeof old_package_text) == 0)
        type_bytes(kind_texts[PACKAGE], type);
    else if (std::memcmp(type, old_symbol_text, sizeof old_symbol_text) == 0)
        type_bytes(kind_texts[SYMBOL], type);
}

// Adds up the bytes and keeps the low 16 bits as a signed number: a sum of 40000 is stored as
// -25536. Reader and writer must both use this form, because the stored values are compared as
// int16_t.
int16_t LIBRARY::checksum(const uint8_t* block, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += block[i];
    return static_cast<int16_t>(sum & 0xFFFF);
}

// Prepares a header in memory only. Its 16-bit fields are the version at 16, the room for prefixes
// at 18 and for entries at 20, then the numbers in use at 22 and 24, which the zero fill leaves at
// 0.
void LIBRARY::set_header(const char* type, int16_t max_prefixes, int16_t max_entries) {
    std::memset(header_, 0, sizeof header_);
    type_bytes(type, header_);
    std::memcpy(file_type_, header_, TYPE_SIZE);
    set_field16(16, VERSION);
    set_field16(18, max_prefixes);
    set_field16(20, max_entries);
}

// File access.

bool LIBRARY::acquire() {
    if (fd_ >= 0) return true;
    int fd = -1;
    fd_writable_ = 0;
    // Non-blocking, so that a pipe of a library's name cannot stall the open.
    if (!read_only_) {
        fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) fd_writable_ = 1;
    }
    // Reached for a read-only library and also when opening for writing failed; fd_writable_ then
    // stays 0, which the changing methods test.
    if (fd < 0) fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    // The lock kind has to follow the open mode, as a write lock is refused on a descriptor opened
    // only for reading.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !lock_header(fd, fd_writable_ ? F_WRLCK : F_RDLCK)) {
        ::close(fd);
        fd_writable_ = 0;
        return false;
    }
    fd_ = fd;
    return true;
}

// Does nothing while the library is held, so the methods can call it on every way out without
// ending the hold.
void LIBRARY::release() {
    if (held_ || fd_ < 0) return;
    ::close(fd_); // closing the description drops its lock
    fd_ = -1;
    fd_writable_ = 0;
}

// Gives 0 when the file is not open or cannot be queried, which the callers' range checks then
// treat as too short.
int64_t LIBRARY::file_size() const {
    struct stat st;
    return fd_ >= 0 && fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Loops because pread may deliver less than asked. Reaching the end of the file early counts as
// failure, and the buffer may then be partly filled.
bool LIBRARY::read_at(int64_t offset, void* buffer, size_t n) const {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        ssize_t r = pread(fd_, p, n, offset);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        offset += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// On failure some of the bytes may already be in the file; callers that append cut the file back
// to its old size.
bool LIBRARY::write_at(int64_t offset, const void* data, size_t n) const {
    auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t w = pwrite(fd_, p, n, offset);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        offset += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Does not come back: raise leaves the function, which is why the cases have no break and why
// callers carry on without a return after it. The file is released first so that the lock does not
// outlive the failed operation, except during a hold.
void LIBRARY::fail(int code) {
    release();
    switch (code) {
    case OPEN_FAILED:
        ERRORTRAP::raise(code, "Could not open library '%s'.", path_.c_str());
    case CORRUPTED:
        ERRORTRAP::raise(code, "File %s is corrupted or not a library", path_.c_str());
    case NEWER_VERSION:
        ERRORTRAP::raise(code, "Library %s has newer version than library manager", path_.c_str());
    case WRITE_FAILED:
        ERRORTRAP::raise(code, "Could not write library '%s'.", path_.c_str());
    case FULL:
        ERRORTRAP::raise(code, "Library is full");
    default:
        ERRORTRAP::raise(READ_ONLY, "Library is read only.");
    }
}

// A file that cannot be opened or locked is reported as read-only too. On return the file is open
// for writing, and the caller must release it on each way out.
void LIBRARY::acquire_for_change() {
    if (read_only_ || !acquire() || !fd_writable_) fail(READ_ONLY);
}

// Tables.

int LIBRARY::read_tables() {
    const int64_t size = file_size();
    uint8_t h[HEADER_SIZE];
    if (size < HEADER_SIZE || !read_at(0, h, sizeof h)) return CORRUPTED;
    uint8_t raw_type[TYPE_SIZE];
    std::memcpy(raw_type, h, TYPE_SIZE);
    // Only the copy in h is mapped to the present type text. The bytes found in the file are kept
    // apart in raw_type, so that later header writes put the original text back.
    map_type_text(h);
    const int16_t version = get_le16_signed(h + 16), max_p = get_le16_signed(h + 18),
                  max_e = get_le16_signed(h + 20);
    const int16_t used_p = get_le16_signed(h + 22), used_e = get_le16_signed(h + 24);
    if (version > VERSION) return NEWER_VERSION;
    // Every count is checked against the file before it is used: a directory that runs past
    // the end, or more entries in use than there is room for, is a damaged file.
    if (version <= 0 || max_p < 0 || max_e < 0 || used_p < 0 || used_p > max_p || used_e < 0 ||
        used_e > max_e)
        return CORRUPTED;
    // Versions before 200 have shorter entries: a 12-byte name and the offset, with no time stamp
    // or checksum. Both are then set to 0.
    const int esize = version >= 200 ? ENTRY_SIZE : OLD_ENTRY_SIZE;
    // The directory starts after the full room for prefixes, not after those in use. The sums are
    // 64-bit so that large counts cannot wrap around.
    const int64_t dir_offset = HEADER_SIZE + int64_t{PREFIX_SIZE} * max_p;
    if (size < dir_offset + int64_t{esize} * max_e) return CORRUPTED;

    std::vector<uint8_t> slots(static_cast<size_t>(used_p) * PREFIX_SIZE);
    std::vector<uint8_t> entries(static_cast<size_t>(used_e) * esize);
    if ((!slots.empty() && !read_at(HEADER_SIZE, slots.data(), slots.size())) ||
        (!entries.empty() && !read_at(dir_offset, entries.data(), entries.size())))
        return CORRUPTED;

    // Up to here only local variables were filled, so a refused file leaves the object's tables as
    // they were.
    std::memcpy(header_, h, sizeof header_);
    std::memcpy(file_type_, raw_type, sizeof file_type_);
    // Blocks start with their own length, held in 4 bytes from version 300 on and in 2 bytes
    // before.
    length_size_ = version >= 300 ? 4 : 2;
    prefixes_.delete_all();
    for (int i = 0; i < used_p; ++i) {
        char text[PREFIX_SIZE];
        std::memcpy(text, &slots[static_cast<size_t>(i) * PREFIX_SIZE], PREFIX_SIZE);
        text[PREFIX_SIZE - 1] = '\0'; // the file does not promise the terminator
        if (text[0]) prefixes_.add(text);
    }
    directory_.delete_all();
    for (int i = 0; i < used_e; ++i) {
        const uint8_t* e = &entries[static_cast<size_t>(i) * esize];
        const int name_size = esize == ENTRY_SIZE ? 20 : 12;
        char name[20];
        std::memcpy(name, e, static_cast<size_t>(name_size));
        name[name_size - 1] = '\0';
        if (!name[0]) continue;
        auto* entry = new LIBENTRY(name, get_le32(e + name_size), esize == ENTRY_SIZE ? get_le32(e + 24) : 0,
                                   esize == ENTRY_SIZE ? get_le16_signed(e + 28) : 0);
        directory_.insert(entry->name, entry);
    }
    // Comes after the directory is filled, because index records are matched to its entries. An
    // index that cannot be loaded is built anew from the parts and written out.
    if (indexed_) {
        if (!load_index()) {
            index_all();
            write_index();
        }
    }
    index_dirty_ = 0;
    return 0;
}

// Skipped during a hold: the directory in memory may contain changes not yet written, and reading
// the file would lose them.
void LIBRARY::reread_or_raise() {
    if (held_) return;
    int code = read_tables();
    if (code) fail(code);
}

// Writes the entries, then the header with their count. During a hold a call with final at 0
// returns at once, so many changes cost one write at the end.
void LIBRARY::write_directory(bool final) {
    if (read_only_ || (held_ && !final)) return;
    const int32_t n = directory_.count();
    // Never more entries than the directory holds: they would overwrite the first block.
    if (n > max_entries()) fail(FULL);
    std::vector<uint8_t> bytes(static_cast<size_t>(n) * ENTRY_SIZE, 0);
    for (int32_t i = 0; i < n; ++i) {
        const LIBENTRY* entry = directory_[i];
        uint8_t* e = &bytes[static_cast<size_t>(i) * ENTRY_SIZE];
        std::memcpy(e, entry->name, sizeof entry->name);
        put_le32(e + 20, entry->offset);
        put_le32(e + 24, entry->time_stamp);
        put_le16(e + 28, static_cast<uint16_t>(entry->checksum));
    }
    set_field16(24, static_cast<int16_t>(n));
    uint8_t h[HEADER_SIZE];
    // The header goes out with the file's own type text, not the mapped one in header_.
    std::memcpy(h, header_, sizeof h);
    std::memcpy(h, file_type_, TYPE_SIZE);
    if ((!bytes.empty() && !write_at(directory_offset(), bytes.data(), bytes.size())) ||
        !write_at(0, h, sizeof h))
        fail(WRITE_FAILED);
    if (indexed_) {
        // Rewritten only when a part has changed, so methods that change entries set index_dirty_
        // before calling here.
        if (index_dirty_) {
            write_index();
            index_dirty_ = 0;
        }
    } else {
        drop_stale_index();
    }
}

// Writes all slots, unused ones as zeros, so that no prefix from a longer earlier table stays
// behind. Unlike the directory, it is not put off during a hold.
void LIBRARY::write_prefix_table() {
    if (read_only_) return;
    const int max_p = max_prefixes();
    std::vector<uint8_t> slots(static_cast<size_t>(max_p) * PREFIX_SIZE, 0);
    int n = 0;
    for (int32_t i = 0; i < prefixes_.count() && n < max_p; ++i, ++n)
        str_copy_limited(reinterpret_cast<char*>(&slots[static_cast<size_t>(n) * PREFIX_SIZE]), prefixes_[i],
                         PREFIX_SIZE - 1);
    set_field16(22, static_cast<int16_t>(n));
    uint8_t h[HEADER_SIZE];
    std::memcpy(h, header_, sizeof h);
    std::memcpy(h, file_type_, TYPE_SIZE);
    if ((!slots.empty() && !write_at(HEADER_SIZE, slots.data(), slots.size())) || !write_at(0, h, sizeof h))
        fail(WRITE_FAILED);
}

void LIBRARY::drop_stale_index() {
    // The index file matches records to entries by position and time stamp; after a change
    // it knows nothing of, it could give one part another's texts. The next indexed opening
    // builds it again.
    std::string found;
    if (!index_path_.empty() && find_file_nocase(index_path_.c_str(), found)) unlink(found.c_str());
}

// Opening and closing.

int LIBRARY::open(const char* file_path, const char* expected_type, int indexed, int hold) {
    close();
    if (!file_path || !*file_path) return 0;
    path_ = file_path;
    char index_file[PATH_SIZE];
    index_path_ = path_set_ext(index_file, file_path, "IDX") ? index_file : "";
    if (path_.size() >= PATH_SIZE) fail(OPEN_FAILED); // the path field's limit
    struct stat st;
    if (stat(file_path, &st) != 0 || !S_ISREG(st.st_mode) || access(file_path, R_OK) != 0) return 0;
    read_only_ = file_is_writable(file_path) ? 0 : 1;
    indexed_ = indexed ? 1 : 0;
    splash_status("Loading library '%s'%s", path_file_name(file_path), read_only_ ? " (read-only)" : "");

    if (!acquire()) fail(OPEN_FAILED);
    uint8_t h[HEADER_SIZE];
    if (file_size() < HEADER_SIZE || !read_at(0, h, sizeof h)) fail(CORRUPTED);
    // Mapped before the comparison, so that an old package library is accepted where the present
    // package type is expected.
    map_type_text(h);
    if (expected_type) {
        uint8_t expected[TYPE_SIZE];
        type_bytes(expected_type, expected);
        if (std::memcmp(h, expected, TYPE_SIZE) != 0) fail(CORRUPTED);
    }
    if (get_le16_signed(h + 16) > VERSION) fail(NEWER_VERSION);
    if (get_le16_signed(h + 16) < 300) read_only_ = 1; // 16-bit block lengths are never written
    int code = read_tables();
    if (code) fail(code);
    is_open_ = 1;
    // Has to be set before release(), which then leaves the file open and locked for the hold.
    held_ = hold ? 1 : 0;
    release();
    return 1;
}

void LIBRARY::close() {
    // The tables go even when writing them back fails; the error is passed on afterwards.
    const int code = held_ ? trap_run([this] { hold_open(0); }) : 0;
    held_ = 0;
    release();
    is_open_ = 0;
    prefixes_.delete_all();
    directory_.delete_all();
    // Raised again only now, with the file released and the tables emptied, so the object can be
    // reused after the error.
    if (code) ERRORTRAP::resume(-1);
}

// Switching on rereads the tables under the lock, so the hold starts from the file's present
// state. Switching off writes prefixes and directory back if the file is writable, then closes it.
int LIBRARY::hold_open(int on) {
    if (on) {
        if (held_) return 1;
        if (!is_open_ || !acquire()) return 0;
        int code = read_tables();
        if (code) fail(code);
        held_ = 1;
        return 1;
    }
    if (held_) {
        held_ = 0; // a failed write-back below releases the file
        if (file_writable()) {
            write_prefix_table();
            write_directory(true);
        }
        release();
    }
    return fd_ >= 0;
}

void LIBRARY::refresh() {
    if (held_ || !is_open_ || !acquire()) return;
    read_tables(); // a file damaged meanwhile leaves the tables as they were
    release();
}

// Names.

void LIBRARY::key_of(const char* name, char* key) const {
    if (!name) name = "";
    size_t skip = 0;
    if (!held_) {
        const size_t n = std::strlen(name);
        for (int32_t i = 0; i < prefixes_.count(); ++i) {
            const size_t len = std::strlen(prefixes_[i]);
            if (len > skip && len <= n && std::memcmp(name, prefixes_[i], len) == 0) skip = len;
        }
        if (skip == n) skip = 0;
    }
    str_copy_limited(key, name + skip, LIBENTRY::NAME_CHARS);
}

LIBENTRY* LIBRARY::find(const char* name) const {
    char key[LIBENTRY::NAME_CHARS + 1];
    key_of(name, key);
    return static_cast<LIBENTRY*>(directory_.find(key));
}

// 0 can stand for "not found" because the header lies there, so no block can.
int32_t LIBRARY::offset_of(const char* name) const {
    const LIBENTRY* entry = find(name);
    return entry ? entry->offset : 0;
}

// The pointers still belong to the directory and last only until it is reread or the entries are
// removed; changing methods therefore call this after rereading.
std::vector<LIBENTRY*> LIBRARY::entries_at(int32_t offset) const {
    std::vector<LIBENTRY*> found;
    for (int32_t i = 0; i < directory_.count(); ++i)
        if (directory_[i]->offset == offset) found.push_back(directory_[i]);
    return found;
}

int LIBRARY::names_at(int32_t offset, STRINGLIST& list) const {
    int n = 0;
    for (const LIBENTRY* entry : entries_at(offset)) {
        list.add(entry->name);
        ++n;
    }
    return n;
}

// Reading blocks.

LIBRARY::BLOCK LIBRARY::read(const char* name) {
    return read_entry(find(name));
}

// Returns an empty block for a null entry, a file that cannot be opened, a bad length or a wrong
// checksum. The tables are not reread here, since that would destroy the entry passed in.
LIBRARY::BLOCK LIBRARY::read_entry(const LIBENTRY* entry) {
    BLOCK block;
    if (!entry) return block;
    // If the caller already has the file open, it must stay open afterwards.
    const bool acquired_here = fd_ < 0;
    if (acquired_here && !acquire()) return block;
    const int64_t size = file_size(), offset = entry->offset;
    uint8_t field[4];
    // The length comes from the file: it must cover its own field and stay inside the file.
    if (offset >= HEADER_SIZE && offset + length_size_ <= size && read_at(offset, field, length_size_)) {
        // Both forms are signed, so a length field with its top bit set becomes negative and fails
        // the next test. A stored checksum of 0 means the block is not checked.
        const int64_t length = length_size_ == 4 ? get_le32(field) : get_le16_signed(field);
        if (length >= length_size_ && length <= size - offset) {
            block.resize(static_cast<size_t>(length));
            if (!read_at(offset, block.data(), block.size()) ||
                (entry->checksum != 0 && checksum(block.data(), block.size()) != entry->checksum))
                block.clear();
        }
    }
    if (acquired_here) release();
    return block;
}

// Changes.

int32_t LIBRARY::add(const char* name, const void* data) {
    const auto* block = static_cast<const uint8_t*>(data);
    acquire_for_change();
    const int32_t length = get_le32(block);
    if (length < 4) fail(WRITE_FAILED);
    char key[LIBENTRY::NAME_CHARS + 1];
    key_of(name, key);
    if (!key[0]) {
        release();
        return 0;
    }
    reread_or_raise();
    // The full test is made on the directory as it is in the file now: another program may
    // have filled it since this one last looked. A name already there takes the new block.
    if (!directory_.find(key) && directory_.count() >= max_entries()) fail(FULL);
    const int64_t end = file_size();
    if (end + length > INT32_MAX) fail(FULL); // offsets are 32-bit
    // The block goes in before the directory mentions it, so a failed write leaves no entry
    // pointing at half a block.
    if (!write_at(end, block, static_cast<size_t>(length))) {
        cut_back(fd_, end);
        fail(WRITE_FAILED);
    }
    auto* entry =
        new LIBENTRY(key, static_cast<int32_t>(end), now(), checksum(block, static_cast<size_t>(length)));
    if (indexed_) take_index(entry, BLOCK(block, block + length));
    directory_.insert(entry->name, entry);
    index_dirty_ = 1;
    write_directory(false);
    release();
    return static_cast<int32_t>(end);
}

// Stores a new block for every name at the offset and returns where it now lies, or 0 if no entry
// points there.
int32_t LIBRARY::replace(int32_t offset, const void* data) {
    const auto* block = static_cast<const uint8_t*>(data);
    acquire_for_change();
    const int32_t length = get_le32(block);
    if (length < 4) fail(WRITE_FAILED);
    reread_or_raise();
    std::vector<LIBENTRY*> entries = entries_at(offset);
    if (entries.empty()) {
        release();
        return 0;
    }
    const int64_t size = file_size();
    int64_t old_length = 0;
    uint8_t field[4];
    if (offset >= HEADER_SIZE && static_cast<int64_t>(offset) + 4 <= size && read_at(offset, field, 4)) {
        old_length = get_le32(field);
        // An unbelievable old length becomes 0, which no new block can fit into, so the block is
        // appended instead of overwriting its neighbours.
        if (old_length < 4 || old_length > size - offset) old_length = 0;
    }
    // With an old block of 100 bytes, a new one of 80 is written in its place, while one of 120
    // goes to the end of the file and the entries are moved to it.
    const int64_t at = length <= old_length ? offset : size;
    if (at + length > INT32_MAX) fail(FULL);
    if (!write_at(at, block, static_cast<size_t>(length))) {
        // Only an append may be cut back; after a failed write in place the end of the file still
        // belongs to other parts.
        if (at == size) cut_back(fd_, size);
        fail(WRITE_FAILED);
    }
    const int16_t sum = checksum(block, static_cast<size_t>(length));
    const int32_t stamp = now();
    BLOCK copy;
    if (indexed_) copy.assign(block, block + length);
    for (LIBENTRY* entry : entries) {
        entry->offset = static_cast<int32_t>(at);
        entry->checksum = sum;
        entry->time_stamp = stamp;
        if (indexed_) take_index(entry, copy);
    }
    index_dirty_ = 1;
    write_directory(false);
    release();
    return static_cast<int32_t>(at);
}

// Makes the list the complete set of names of the part at the offset. Names are cut to length but
// keep their prefixes. Returns 0, with nothing changed, when no entry is there or another part
// uses one of the names.
int LIBRARY::set_names(int32_t offset, const STRINGLIST& names) {
    acquire_for_change();
    reread_or_raise();
    std::vector<LIBENTRY*> entries = entries_at(offset);
    if (entries.empty()) {
        release();
        return 0;
    }
    // Everything is checked before the first entry goes, so that a refusal loses no name.
    std::vector<std::string> wanted;
    for (int32_t i = 0; i < names.count(); ++i) {
        char key[LIBENTRY::NAME_CHARS + 1];
        str_copy_limited(key, names[i], LIBENTRY::NAME_CHARS);
        if (!key[0]) continue;
        const LIBENTRY* other = static_cast<const LIBENTRY*>(directory_.find(key));
        if (other && other->offset != offset) {
            release(); // another part's name: taking it would drop that entry
            return 0;
        }
        // Two different names can become equal once cut, and must then be counted once.
        bool seen = false;
        for (const std::string& w : wanted)
            seen = seen || w == key;
        if (!seen) wanted.emplace_back(key);
    }
    // With 10 entries, 2 of them for this part and 3 names wanted, the directory will hold 10 - 2
    // + 3 = 11.
    const int64_t after = int64_t{directory_.count()} - static_cast<int64_t>(entries.size()) +
                          static_cast<int64_t>(wanted.size());
    if (after > max_entries()) fail(FULL);
    // Copied before the old entries are destroyed, as the new ones take offset, stamp, checksum
    // and index texts from it.
    LIBENTRY model = *entries.front();
    for (LIBENTRY* entry : entries)
        directory_.delete_item(directory_.remove_at(directory_.index_of(entry->name)));
    for (const std::string& w : wanted) {
        auto* entry = new LIBENTRY(model);
        entry->set_name(w.c_str());
        directory_.insert(entry->name, entry);
    }
    index_dirty_ = 1;
    write_directory(false);
    release();
    return 1;
}

// Takes out the entries only; the block's bytes stay in the file with nothing pointing at them.
// Returns how many names went.
int LIBRARY::remove(int32_t offset) {
    acquire_for_change();
    reread_or_raise();
    std::vector<LIBENTRY*> entries = entries_at(offset);
    for (LIBENTRY* entry : entries)
        directory_.delete_item(directory_.remove_at(directory_.index_of(entry->name)));
    if (!entries.empty()) {
        index_dirty_ = 1;
        write_directory(false);
    }
    release();
    return static_cast<int>(entries.size());
}

// Returns 0 instead of raising when the library cannot be changed, though a damaged file still
// raises. Both names are used without dropping prefixes.
int LIBRARY::rename(const char* old_name, const char* new_name) {
    if (read_only_ || !acquire()) return 0;
    if (!fd_writable_) {
        release();
        return 0;
    }
    reread_or_raise();
    char old_key[LIBENTRY::NAME_CHARS + 1], new_key[LIBENTRY::NAME_CHARS + 1];
    str_copy_limited(old_key, old_name, LIBENTRY::NAME_CHARS);
    str_copy_limited(new_key, new_name, LIBENTRY::NAME_CHARS);
    const int32_t index = directory_.index_of(old_key);
    int done = 0;
    if (index >= 0 && new_key[0]) {
        if (std::strcmp(old_key, new_key) == 0) {
            done = 1;
        } else if (!directory_.find(new_key)) {
            // Renaming onto a name in use is refused: the other part would lose its entry.
            auto* entry = static_cast<LIBENTRY*>(directory_.remove_at(index));
            // The entry is out of the directory while its name changes, because the sort order and
            // the search depend on that name.
            entry->set_name(new_key);
            directory_.insert(entry->name, entry);
            index_dirty_ = 1;
            write_directory(false);
            done = 1;
        }
    }
    release();
    return done;
}

// Prefixes and attributes.

int LIBRARY::get_prefixes(char* slots, int n) {
    if (!held_ && acquire()) {
        read_tables(); // a file damaged meanwhile leaves the tables as they were
        release();
    }
    if (n <= 0) return 0;
    // Clearing all n slots also ends the texts and leaves the unused slots empty.
    std::memset(slots, 0, static_cast<size_t>(n) * PREFIX_SIZE);
    int copied = 0;
    for (int32_t i = 0; i < prefixes_.count() && copied < n; ++i, ++copied)
        str_copy_limited(slots + static_cast<size_t>(copied) * PREFIX_SIZE, prefixes_[i], PREFIX_SIZE - 1);
    return copied;
}

void LIBRARY::set_prefixes(const char* slots, int n) {
    acquire_for_change();
    // The header written with the table carries the entry count: it must be the file's.
    reread_or_raise();
    prefixes_.delete_all();
    // Empty slots are skipped and take no room; prefixes beyond the table's limit are dropped.
    for (int i = 0; i < n && prefixes_.count() < max_prefixes(); ++i) {
        char text[PREFIX_SIZE];
        str_copy_limited(text, slots + static_cast<size_t>(i) * PREFIX_SIZE, PREFIX_SIZE - 1);
        if (text[0]) prefixes_.add(text);
    }
    write_prefix_table();
    release();
}

int LIBRARY::set_read_only(int on) {
    struct stat st;
    if (path_.empty() || stat(path_.c_str(), &st) != 0) return 0;
    mode_t mode = st.st_mode & 07777;
    // Setting it takes write permission from everyone, clearing it gives it back to the owner
    // alone: 0664 becomes 0444, then 0644.
    mode = on ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    if (chmod(path_.c_str(), mode) != 0) return 0;
    // Libraries before version 300 stay read-only here whatever the file's permissions say.
    read_only_ = on || version() < 300 ? 1 : 0;
    return 1;
}

// Compares with the mapped type in header_, so an old package library also counts as a package
// library.
int LIBRARY::is_type(int kind) const {
    if (kind < 0 || kind >= 5) return 0;
    uint8_t text[TYPE_SIZE];
    type_bytes(kind_texts[kind], text);
    return std::memcmp(header_, text, TYPE_SIZE) == 0;
}
