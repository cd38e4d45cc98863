#pragma once
// One part library file (".LIB"): a 32-byte header, a table of name prefixes, a directory of
// fixed-size entries and a heap of data blocks appended at the end. The prefix table and the
// directory are kept in memory; the file itself is opened and locked only for the length of
// each operation, or for a whole batch while the library is held open.
//
// Other processes may work on the same file: every change takes the lock, re-reads the
// directory, changes it and writes it back before the lock goes. The lock is an
// open-file-description lock on bytes 0-15 (shared for a read-only library, exclusive
// otherwise); it is advisory, so it keeps out only programs that take it too.
//
// Failures are raised through the error trap with the codes below; reads that fail answer
// an empty block.
#include <cstdint>
#include <string>
#include <vector>

#include "core/sortedarray.h"
#include "core/stringlist.h"
#include "layout/libentry.h"

// A keyword slot of the searches: at most 49 characters and the NUL.
using KEYWORD = char[50];

class LIBRARY {
public:
    enum : int {
        OPEN_FAILED = 200,   // "Could not open library '%s'."
        CORRUPTED = 201,     // "File %s is corrupted or not a library"
        NEWER_VERSION = 202, // "Library %s has newer version than library manager"
        CREATE_FAILED = 203, // "Cannot create library %s"
        WRITE_FAILED = 204,  // "Could not write library '%s'."
        FULL = 205,          // "Library is full"
        READ_ONLY = 206,     // "Library is read only."
    };
    // Kind indexes of is_type.
    enum : int { DEVICE = 0, SYMBOL = 1, PACKAGE = 2, OLD_SYMBOL = 3, MODEL = 4 };

    static constexpr int16_t VERSION = 300; // the highest version read
    static constexpr int HEADER_SIZE = 32;
    static constexpr int TYPE_SIZE = 16;
    static constexpr int PREFIX_SIZE = 8; // a slot: up to 7 characters and a NUL
    static constexpr int ENTRY_SIZE = 32;
    static constexpr int OLD_ENTRY_SIZE = 16; // versions below 200
    static constexpr int PATH_SIZE = 520;
    // How long an operation waits for another program's lock to go.
    static constexpr int LOCK_WAIT_MS = 500;

    // A data block: its length field (2 or 4 bytes, counting the whole block) and the body.
    // Empty stands for no block.
    using BLOCK = std::vector<uint8_t>;
    using DIRECTORY = SORTEDARRAYOF<LIBENTRY, libentry_name>;

    LIBRARY();
    // Releases the file; a library still held open writes its tables back first.
    ~LIBRARY();
    LIBRARY(const LIBRARY&) = delete;
    LIBRARY& operator=(const LIBRARY&) = delete;

    // 1 when the file was opened and its tables read; 0 when it does not exist or cannot be
    // read. Raises OPEN_FAILED, CORRUPTED (another type than the expected type text, a
    // damaged header) or NEWER_VERSION. With indexed the entries keep their index texts,
    // cached in the index file; with hold the file stays open and locked.
    int open(const char* path, const char* type_text, int indexed, int hold);
    // Writes the tables back when held open, releases the file, empties the tables.
    void close();
    // On: reads the tables and keeps the file open and locked. Off: writes prefix table,
    // directory and header back and releases the file. Whether the file is open.
    int hold_open(int on);
    // Re-reads the directory unless held open, and releases the file.
    void refresh();

    // The block of the name's entry, or empty.
    BLOCK read(const char* name);
    // A copy of the entry's block, or empty when the entry is null, the file cannot be read,
    // the block does not lie inside the file or its checksum differs.
    BLOCK read_entry(const LIBENTRY* entry);
    // The entry of the name's key (the name without its prefix), or null.
    LIBENTRY* find(const char* name) const;
    // Its block offset, or 0.
    int32_t offset_of(const char* name) const;

    // Appends the block (its first int32 is its whole length) under the name; an entry of
    // that name takes the new block. The offset, or 0 (nothing stored) for an empty name.
    // READ_ONLY, FULL, WRITE_FAILED.
    int32_t add(const char* name, const void* block);
    // A new block for the part at the offset: in place when it is not longer than the old
    // one, else at the end; every alias follows. The new offset, 0 when no entry is there.
    int32_t replace(int32_t offset, const void* block);
    // Appends copies of the names of every entry at the offset; how many.
    int names_at(int32_t offset, STRINGLIST& list) const;
    // The part at the offset gets exactly the given names (each cut to 19 characters;
    // empty ones skipped). 1 when done; 0 with nothing changed when there is no part there
    // or a name belongs to another part. FULL when the directory cannot hold them.
    int set_names(int32_t offset, const STRINGLIST& names);
    // Removes every entry at the offset; how many.
    int remove(int32_t offset);
    // 1 when the entry was found and renamed. 0 for a read-only library, an unknown old name,
    // an empty new name or a new name that another entry has.
    int rename(const char* old_name, const char* new_name);

    // Re-reads the prefix table and copies up to n prefixes into n slots of 8 bytes (the
    // rest zero); how many were copied.
    int get_prefixes(char* slots, int n);
    // The non-empty slots of the n become the prefix table (at most the maximum), written.
    void set_prefixes(const char* slots, int n);
    // Sets or clears the file's read-only attribute and the library's flag; 0 on failure.
    int set_read_only(int on);
    // Whether the header's type text is that of the kind.
    int is_type(int kind) const;

    // Index of the part texts (the side file with extension "IDX").
    // Loads the index texts of the entries from the index file: whether it was valid.
    int load_index();
    // Takes the index texts of every entry from its part.
    void index_all();
    // Writes the index file (nothing when it cannot be written).
    void write_index();
    // Takes the entry's index texts from its part (none for names beginning "[").
    void index_entry(LIBENTRY* entry);
    // Takes the entry's index texts from the part's block.
    void take_index(LIBENTRY* entry, const BLOCK& block);
    // Marks the entries matching every keyword and the given filters; how many match.
    int keyword_search(const KEYWORD* keywords, int count, const char* cat, const char* type,
                       const char* subcat, const char* mfr, int whole_words);
    // Adds the distinct items of the index texts of the entries that pass the filters to the
    // given lists (null: not collected). Bits 0-3: some entry lacks CAT, TYPE, SUBCAT, MFR.
    int collect_index_values(const char* cat, const char* type, STRINGLIST* cats, STRINGLIST* types,
                             STRINGLIST* subcats, STRINGLIST* mfrs, STRINGLIST* suffixes, int only_matched);

    // The header of a new, empty library (the file is made by the library manager).
    void set_header(const char* type_text, int16_t max_prefixes, int16_t max_entries);
    const uint8_t* header() const { return header_; }
    // The type text as read, old type texts mapped onto their kinds.
    const char* type_text() const { return reinterpret_cast<const char*>(header_); }
    int16_t version() const { return field16(16); }
    int16_t max_prefixes() const { return field16(18); }
    int16_t max_entries() const { return field16(20); }

    const char* path() const { return path_.c_str(); }
    const std::string& index_path() const { return index_path_; }
    int is_open() const { return is_open_; }
    int is_held() const { return held_; }
    int read_only() const { return read_only_; }
    int indexed() const { return indexed_; }
    int index_dirty() const { return index_dirty_; }
    int length_field_size() const { return length_size_; }
    const DIRECTORY& directory() const { return directory_; }
    DIRECTORY& directory() { return directory_; }
    const STRINGLIST& prefixes() const { return prefixes_; }

    // The byte sum of a block, modulo 65536.
    static int16_t checksum(const uint8_t* block, size_t n);
    // The kind's 16-byte type text.
    static const char* kind_text(int kind);
    // A caller's type text as the 16 bytes of a header: the text, zero bytes after it.
    static void type_bytes(const char* text, uint8_t* out);
    // An old type text ("QUOR_PKG_LIB", "QUOR_SYM_LIB") replaced by its kind's text.
    static void map_type_text(uint8_t* type);

private:
    int16_t field16(int at) const;
    void set_field16(int at, int16_t value);
    int entry_size() const { return version() >= 200 ? ENTRY_SIZE : OLD_ENTRY_SIZE; }
    int64_t directory_offset() const { return HEADER_SIZE + int64_t{PREFIX_SIZE} * max_prefixes(); }

    // The file opened and locked (nothing to do while held open); false when it cannot be.
    bool acquire();
    // Unlocks and closes the file unless it is held open.
    void release();
    bool file_writable() const { return fd_ >= 0 && fd_writable_; }
    int64_t file_size() const;
    bool read_at(int64_t offset, void* buffer, size_t n) const;
    bool write_at(int64_t offset, const void* data, size_t n) const;

    // Header, prefix table and directory from the acquired file: 0 on success, else the
    // code of what is wrong with the file (CORRUPTED, NEWER_VERSION).
    int read_tables();
    // read_tables, raising its failure after releasing the file.
    void reread_or_raise();
    // The directory, header and (when it changed) index file; nothing while held open
    // unless final. Raises WRITE_FAILED.
    void write_directory(bool final);
    void write_prefix_table();
    // Unless held open the file is released; then the error is raised.
    [[noreturn]] void fail(int code);
    // Refuses a change with READ_ONLY unless the file can be written.
    void acquire_for_change();
    // The directory key of a name: the name without its longest prefix, cut to 19.
    void key_of(const char* name, char* key) const;
    // The entries at an offset, in directory order.
    std::vector<LIBENTRY*> entries_at(int32_t offset) const;
    // The index file's header text for this library's type text.
    void index_header(char* text) const;
    // A stale index file of a library kept without index texts is removed after a change.
    void drop_stale_index();

    std::string path_;
    std::string index_path_;
    int fd_ = -1;
    int fd_writable_ = 0;
    int read_only_ = 0;
    int held_ = 0;
    int length_size_ = 4;
    int is_open_ = 0;
    int indexed_ = 0;
    int index_dirty_ = 0;
    uint8_t header_[HEADER_SIZE] = {};
    uint8_t file_type_[TYPE_SIZE] = {}; // the type text in the file, written back unchanged
    STRINGLIST prefixes_;
    DIRECTORY directory_;
};
