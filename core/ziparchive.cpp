/*
 * Turns a sequence of entries into a ZIP archive, loose files or both. Bytes given to write go to
 * the loose file's buffer and to entry_bytes_; end_entry closes the file and hands the gathered
 * bytes to a worker, and the result waits in queued_ until the calling thread writes it into the
 * archive. Only that thread touches minizip and the members, as the workers get their own copy of
 * the data. The first error, kept in error_, stops further output, while closing and releasing
 * still go on.
 */
#include "core/ziparchive.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <minizip/zip.h>
#include <new>
#include <thread>
#include <zlib.h>

#include "core/datetime.h"
#include "core/pathutil.h"
#include "core/printfsig.h"
#include "core/usermsg.h"

namespace {
STRTABLE zip_errors("ZIPARCHIVE_ERRORS", 1);

// Indexed by error number, with slot 0 unused. Each latch call must pass exactly these kinds in
// this order: number 12 is "isi", so it gets a count, a path and errno. Sizes are therefore
// narrowed to int before the call.
const char* const zip_arguments[] = {nullptr, "i", "sii",  "s", "sii", "si",  "s",
                                     "s",     "s", "ssii", "s", "si",  "isi", "si"};
constexpr size_t buffer_size = 16000;
// Loose files are written a block at a time.
constexpr size_t loose_block = 65536;

// The deflates that run at once: the others wait for the first in line to be written.
size_t deflate_workers() {
    // hardware_concurrency may answer 0 when the count is unknown. One processor is left for the
    // calling thread, but at least two deflates are allowed: 8 gives 7, while 0, 1 and 2 all give
    // 2.
    const unsigned n = std::thread::hardware_concurrency();
    return std::max<size_t>(2, n > 1 ? n - 1 : 1);
}

bool blank(const char* s) {
    for (; s && *s; ++s)
        if (!std::strchr(" \t\r\n\f\v", *s)) return false;
    return true;
}

// The limit counts characters after expansion, and a line end is never split: "abc\n" with a limit
// of 4 gives "abc", as the pair would need 5.
std::string crlf(const char* text, size_t limit) {
    std::string out;
    for (const char* p = text; *p && out.size() < limit; ++p) {
        if (*p == '\n') {
            if (out.size() + 2 > limit) break;
            out += "\r\n";
        } else
            out.push_back(*p);
    }
    return out;
}
} // namespace

STRTABLE& ZIPARCHIVE::error_table() {
    return zip_errors;
}

const char* ZIPARCHIVE::error_arguments(int number) {
    return number >= 1 && number <= 13 ? zip_arguments[number] : nullptr;
}

std::string ZIPARCHIVE::format_error(const STRTABLE& table, int number, const char* expected, va_list args) {
    char text[1024];
    const char* format = table.text(number);
    std::string kinds;
    // The text comes from a string table, so its placeholders are compared with the expected kinds
    // before vsnprintf reads the arguments; a mismatch would make it read them with the wrong
    // types.
    if (*format && expected && printf_signature(format, &kinds) && kinds == expected) {
        std::vsnprintf(text, sizeof text, format, args);
    } else {
        if (*format)
            internal_error("The text of error %d in %s does not take the arguments %s.", number,
                           table.names(), expected ? expected : "(none)");
        std::snprintf(text, sizeof text,
                      "Unknown ZIPARCHIVE error %d.\n(There is no string for this error code.)", number);
    }
    return text;
}

ZIPARCHIVE::ZIPARCHIVE(int write_archive, int write_loose_files, int keep_paths)
    : write_archive_(write_archive), write_loose_(write_loose_files), keep_paths_(keep_paths) {
    folder_[0] = '\0';
}

ZIPARCHIVE::~ZIPARCHIVE() {
    close(nullptr);
    clear_error();
}

void ZIPARCHIVE::latch(int number, ...) {
    // Later failures are often consequences of the first, so they do not replace it.
    if (error_) return;
    va_list args;
    va_start(args, number);
    error_ = number;
    error_text_ = format_error(zip_errors, number, error_arguments(number), args);
    va_end(args);
}

void ZIPARCHIVE::clear_error() {
    error_ = 0;
    error_text_.clear();
}

int ZIPARCHIVE::open(const char* path, int append) {
    // Writing out the previous archive can latch an error, which then stops the new one from being
    // opened.
    close(nullptr);
    if (error_) return 0;
    archive_name_ = path ? path : "";
    if (!path_dir(folder_, archive_name_.c_str())) folder_[0] = '\0';
    if (write_archive_) {
        // Appending adds entries to the archive (not a second archive behind the first).
        archive_ = zipOpen(archive_name_.c_str(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
        if (!archive_) latch(append ? 6 : 7, archive_name_.c_str());
    }
    return error_ ? 0 : 1;
}

int ZIPARCHIVE::begin_entry(const char* name, uint32_t dos_date_time, uint8_t attributes) {
    end_entry();
    if (error_) return 0;
    entry_name_ = name ? name : "";
    const char* file_part = path_file_name(entry_name_.c_str());
    if (write_loose_) {
        char path[1024];
        // A name without a file part, such as one ending in a separator, cannot become a loose
        // file. The failure returns before entry_open_ is set, so the archive does not get the
        // entry either.
        if (!*file_part || !path_join(path, folder_, file_part) || !(loose_ = std::fopen(path, "wb"))) {
            latch(8, path_join(path, folder_, file_part) ? path : file_part);
            return 0;
        }
        loose_path_ = path;
    }
    if (archive_) {
        if (dos_date_time == 0) {
            time_t now = std::time(nullptr);
            struct tm tm;
            localtime_r(&now, &tm);
            dos_date_time = pack_dos_datetime(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour,
                                              tm.tm_min, tm.tm_sec);
        }
        // The entry is gathered whole and goes into the archive once deflated.
        entry_date_time_ = dos_date_time;
        entry_attributes_ = attributes;
        entry_bytes_.clear();
        entry_open_ = true;
    }
    return 1;
}

// Bytes are only gathered here, so an error of deflating or of the archive cannot show in this
// answer; it turns up once the entry is written out.
int ZIPARCHIVE::write(const void* data, size_t n) {
    if (error_) return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    try {
        if (loose_) {
            loose_buffer_.insert(loose_buffer_.end(), bytes, bytes + n);
            if (loose_buffer_.size() >= loose_block) flush_loose();
        }
        if (entry_open_) entry_bytes_.insert(entry_bytes_.end(), bytes, bytes + n);
    } catch (const std::bad_alloc&) {
        // Clamped because the error text takes an int.
        latch(1, static_cast<int>(std::min<size_t>(n, INT_MAX)));
    }
    return error_ ? 0 : 1;
}

void ZIPARCHIVE::flush_loose() {
    if (!loose_ || loose_buffer_.empty()) return;
    const size_t n = loose_buffer_.size();
    if (!error_ && std::fwrite(loose_buffer_.data(), 1, n, loose_) != n)
        latch(12, static_cast<int>(std::min<size_t>(n, INT_MAX)), loose_path_.c_str(), errno);
    // Emptied even when nothing was written, so bytes are not kept after an error.
    loose_buffer_.clear();
}

// Runs on a worker thread: it owns its data, uses no member of the object and reports failure
// through rc, which write_entry latches later.
ZIPARCHIVE::DEFLATED ZIPARCHIVE::deflate_entry(std::vector<unsigned char> data) {
    // What minizip does with an entry of method 8, level 9: raw deflate, its default window
    // and memory level, the default strategy.
    DEFLATED out;
    out.size = static_cast<unsigned long>(data.size());
    out.crc = crc32(0L, Z_NULL, 0);
    // The checksum covers the bytes before deflating. zlib takes 32-bit lengths, so larger data
    // goes in pieces of at most UINT_MAX.
    for (size_t at = 0; at < data.size();) {
        const auto n = static_cast<uInt>(std::min<size_t>(data.size() - at, UINT_MAX));
        out.crc = crc32(out.crc, data.data() + at, n);
        at += n;
    }
    z_stream z{};
    // Negative window bits leave out zlib's own header and trailer, which a ZIP entry must not
    // contain.
    out.rc = deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    if (out.rc != Z_OK) return out;
    out.bytes.resize(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
    z.next_in = data.data();
    z.next_out = out.bytes.data();
    size_t in_left = data.size(), out_left = out.bytes.size();
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.avail_in = static_cast<uInt>(std::min<size_t>(in_left, UINT_MAX));
        z.avail_out = static_cast<uInt>(std::min<size_t>(out_left, UINT_MAX));
        const uInt in_given = z.avail_in, out_given = z.avail_out;
        // Z_FINISH is given only when all remaining input fits into this call. With 5 GiB left the
        // first round gets UINT_MAX bytes and Z_NO_FLUSH, and a later round finishes.
        rc = deflate(&z, in_left == in_given ? Z_FINISH : Z_NO_FLUSH);
        in_left -= in_given - z.avail_in;
        out_left -= out_given - z.avail_out;
        if (rc == Z_OK && out_left == 0) {
            // The bound was not enough (it always is): room for more.
            const size_t used = out.bytes.size();
            out.bytes.resize(used * 2);
            // Resizing may move the buffer, so the output pointer is set again behind the bytes
            // already used.
            z.next_out = out.bytes.data() + used;
            out_left = used;
        }
    }
    // Only Z_STREAM_END means the stream is complete; another answer is passed on as the failure.
    out.rc = rc == Z_STREAM_END ? Z_OK : rc;
    out.bytes.resize(out.bytes.size() - out_left);
    deflateEnd(&z);
    return out;
}

void ZIPARCHIVE::write_entry(QUEUED& entry) {
    // Blocks until the worker is done. With an error latched the result is then dropped.
    DEFLATED d = entry.deflated.get();
    if (error_) return;
    if (d.rc != Z_OK) {
        latch(13, entry.name.c_str(), d.rc);
        return;
    }
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.dosDate = entry.dos_date_time;
    info.internal_fa = 1;
    info.external_fa = entry.attributes;
    // Raw: the bytes are deflated already; the level still sets the header's flags.
    int rc = zipOpenNewFileInZip2(archive_, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, 9, 1);
    if (rc != ZIP_OK) {
        latch(9, entry.name.c_str(), archive_name_.c_str(), rc, errno);
        return;
    }
    for (size_t at = 0; at < d.bytes.size() && rc == ZIP_OK;) {
        // minizip's length parameter is an unsigned int, so the bytes go in pieces of at most 1
        // GiB.
        const auto n = static_cast<unsigned>(std::min<size_t>(d.bytes.size() - at, 1u << 30));
        rc = zipWriteInFileInZip(archive_, d.bytes.data() + at, n);
        at += n;
    }
    if (rc != ZIP_OK) latch(13, entry.name.c_str(), rc);
    // minizip saw only deflated bytes, so it must be told the plain size and checksum for the
    // headers. The entry is closed even after a failed write; that earlier error stays latched.
    if (zipCloseFileInZipRaw(archive_, d.size, d.crc) != ZIP_OK) latch(3, entry.name.c_str());
}

// Looks only at the front, so a later entry that is done still waits its turn and the order holds.
// With three workers allowed, a fourth queued entry makes the caller wait for the front one, which
// bounds both the threads and the entries held in memory.
void ZIPARCHIVE::write_queued(bool wait) {
    while (!queued_.empty()) {
        QUEUED& first = queued_.front();
        const bool ready = first.deflated.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready && !wait && queued_.size() <= deflate_workers()) break;
        write_entry(first);
        queued_.pop_front();
    }
}

int ZIPARCHIVE::printf(const char* format, ...) {
    if (error_) return 0;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string out = crlf(text, 1023);
    return write(out.data(), out.size());
}

int ZIPARCHIVE::write_text(const char* text) {
    if (error_) return 0;
    size_t n = text ? std::strlen(text) : 0;
    std::string out;
    try {
        out.reserve(2 * n);
    } catch (const std::bad_alloc&) {
        latch(1, static_cast<int>(2 * n));
        return 0;
    }
    // Twice the length is the most the text can need, reached when it is all line ends, so nothing
    // is cut.
    out = crlf(text ? text : "", 2 * n);
    return write(out.data(), out.size());
}

// Without report an error is already latched: buffered bytes are dropped and the result of fclose
// is ignored, but the file is still closed.
void ZIPARCHIVE::close_loose(bool report) {
    if (!loose_) return;
    if (report) flush_loose();
    loose_buffer_.clear();
    if (std::fclose(loose_) != 0 && report) latch(5, loose_path_.c_str(), errno);
    loose_ = nullptr;
    loose_path_.clear();
}

void ZIPARCHIVE::close_entry(bool report) {
    if (!entry_open_) return;
    entry_open_ = false;
    std::vector<unsigned char> bytes;
    bytes.swap(entry_bytes_);
    if (!report) return; // an error is latched: the entry is not written
    const char* file_part = path_file_name(entry_name_.c_str());
    // The name is copied into the queue because end_entry clears entry_name_ right after. The
    // async policy starts the deflate at once instead of leaving it until get is called.
    queued_.push_back(QUEUED{keep_paths_ ? entry_name_ : std::string(file_part), entry_date_time_,
                             entry_attributes_,
                             std::async(std::launch::async, deflate_entry, std::move(bytes))});
    write_queued(false);
}

// Files and entries are closed even with an error latched, so nothing is left open.
int ZIPARCHIVE::end_entry() {
    // Taken once, before either part is closed, so both are treated alike. If closing the loose
    // file fails, the archive entry is still queued, but write_entry drops it.
    bool report = error_ == 0;
    close_loose(report);
    close_entry(report);
    entry_name_.clear();
    return error_ ? 0 : 1;
}

int ZIPARCHIVE::copy_file(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        latch(10, path);
        return 0;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) != 0 || (size = std::ftell(f)) < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        latch(11, path, errno);
        std::fclose(f);
        return 0;
    }
    char* buffer = new (std::nothrow) char[buffer_size];
    if (!buffer) {
        latch(1, static_cast<int>(buffer_size));
        std::fclose(f);
        return 0;
    }
    long copied = 0;
    size_t n;
    while (!error_ && (n = std::fread(buffer, 1, buffer_size, f)) > 0) {
        write(buffer, n);
        copied += static_cast<long>(n);
    }
    // fread answers 0 at the end of the file and on a read error alike; comparing with the size
    // measured beforehand tells them apart, and also catches a file that changed meanwhile.
    if (!error_ && copied != size) latch(4, path, static_cast<int>(size), static_cast<int>(copied));
    std::fclose(f);
    delete[] buffer;
    return error_ ? 0 : 1;
}

int ZIPARCHIVE::add_file(const char* path) {
    end_entry();
    if (error_ || !archive_) return error_ ? 0 : 1;
    uint16_t date = 0, time = 0;
    uint8_t attributes = 0;
    if (!file_time_attributes(path, &date, &time, &attributes)) date = time = attributes = 0;
    // The DOS date is the upper half and the time the lower. When they could not be read both are
    // 0, which begin_entry takes as now.
    if (!begin_entry(path, (static_cast<uint32_t>(date) << 16) | time, attributes)) return 0;
    copy_file(path);
    // If copy_file latched an error, this closes the entry without queueing it, so no partial file
    // gets into the archive.
    return end_entry();
}

int ZIPARCHIVE::close(const char* comment) {
    end_entry();
    // Must come before zipClose, which writes the archive's directory and ends all adding of
    // entries.
    write_queued(true);
    if (archive_) {
        int rc = zipClose(archive_, blank(comment) ? nullptr : comment);
        if (rc != ZIP_OK) latch(2, archive_name_.c_str(), rc, errno);
        // Cleared whatever zipClose answered, so a second close, such as the destructor's, does
        // not touch the handle again.
        archive_ = nullptr;
    }
    return error_ ? 0 : 1;
}
