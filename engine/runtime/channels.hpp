// The engine's files.
//
// The engine names its files by channel numbers (11 deck, 12 listing, 15
// PARAMS, 4 ZELK.PLT, 7 LOADS.ZZZ, 13 SAVSTS, 8 ORDERZZ.TMP, 9 READ data, 3
// section library, 5 ITERATES.SCR or ZELK.ENV).  Here a channel number is
// only a label: each channel is an RAII file handle in one table, closed when
// it is reopened, when the run ends (close_all, also called by zelk on every
// way out) and when the program ends.
//
// Text channels read lines with a trailing CR removed (CR LF reads as LF)
// and write lines ending in LF.  Binary channels transfer raw 32-bit words,
// either sequentially or in fixed-length direct-access records.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vk::engine {

enum Channel : int {
  ch_section_library = 3,
  ch_paging = 4,      // ZELK.PLT
  ch_scratch5 = 5,    // ITERATES.SCR or ZELK.ENV
  ch_console = 6,     // console output (never opened)
  ch_loads = 7,       // LOADS.ZZZ
  ch_order = 8,       // ORDERZZ.TMP
  ch_read_data = 9,   // data file of a READ command
  ch_deck = 11,
  ch_listing = 12,
  ch_savsts = 13,     // SAVSTS (PARAMS SAVSTS): a channel of its own, since
                      // LOADS.ZZZ would replace it on channel 7
  ch_params = 15,
};

class EngineFile {
 public:
  EngineFile() = default;
  ~EngineFile() { close(); }
  EngineFile(const EngineFile&) = delete;
  EngineFile& operator=(const EngineFile&) = delete;

  // Open the host path; `create` makes a missing file, `truncate` empties it.
  // Returns 0 or the system's error number.
  int open(const std::string& host, bool create, bool truncate);
  void close();
  // Close and delete the file.
  void close_delete();
  bool is_open() const { return f_.is_open(); }
  const std::string& host() const { return host_; }
  void rewind();

  // Text: one line, trailing CR removed; false at end of file.
  bool read_line(std::string& out);
  // A line that cannot be written is the write stop (qvwerr); after it the
  // file takes no more lines, so the stop's own lines cannot fail again.
  void write_line(std::string_view text);
  // Everything written so far to the disk; a failure is the write stop.
  void flush();

  // The system's reason (errno) of the first failed write, 0 while none
  // failed.  Sequential writes (lines, words) and flushing (also the one
  // before a rewind) stop with qvwerr; direct-access writes return false
  // and leave the stop to their caller.
  int error() const { return error_; }
  // The name for messages: the logical name, else the host file's name.
  std::string label() const;

  // Sequential binary words; reads give false at end of file or on a short
  // read, writes false only on a file that is not open.
  bool read_words(std::int32_t* w, std::size_t n);
  bool read_bytes(char* to, std::size_t n);
  bool write_words(const std::int32_t* w, std::size_t n);

  // Direct access: record rec (1-based) of record_bytes bytes; n words at
  // its start.  False on failure (a read past the end is a failure).
  // n may run past the record: the words then fill the records that follow
  // (one transfer for a run of whole records).
  bool read_record(long rec, long record_bytes, std::int32_t* w, std::size_t n);
  bool write_record(long rec, long record_bytes, const std::int32_t* w, std::size_t n);
  // One transfer from record rec on made of parts laid end to end.
  struct Words {
    const std::int32_t* w;
    std::size_t n;
  };
  bool write_records(long rec, long record_bytes, const Words* parts, std::size_t count);

  // Direct-access reads through a cache of `chunks` runs of `chunk_bytes`
  // bytes of the file (the least recently used run goes first): a read
  // inside a run already read costs no transfer.  Writes go to the file and
  // to the cached copies alike; sequential access, closing and reopening
  // drop the cache (and closing its setting).
  void cache_direct_reads(std::size_t chunk_bytes, int chunks);

  // Called once, first thing, with this file when it is next closed (or
  // reopened): the paging file's writes still held back go to it there.
  // Must not throw, nor look the file up in the table: it also runs when
  // the table closes on the way out of a stop and when the program ends.
  void set_before_close(void (*hook)(EngineFile&)) { before_close_ = hook; }

  // The name the channel was opened under (the 20-character logical name,
  // trimmed) and its form ("FOR" or "UNF"), as qvopen keeps them.
  std::string name;
  std::string form;

 private:
  // Direct access goes through a descriptor of its own (one positioned
  // transfer, no seek and no stream buffer); the stream is flushed before
  // and brought back to its own position after, so the two never disagree.
  bool enter_direct();
  void leave_direct();
  bool read_direct(char* to, std::size_t len, long long at);
  void write_through(const char* from, std::size_t len, long long at);

  struct Chunk {
    long long index = -1;     // run number (byte offset / chunk bytes), -1 empty
    std::size_t valid = 0;    // bytes of the run the file held when read
    std::uint64_t used = 0;   // last use, for the choice of a run to drop
    std::vector<char> bytes;
  };
  std::size_t chunk_bytes_ = 0;
  std::vector<Chunk> chunks_;
  std::uint64_t uses_ = 0;

  // Lines are read from the rest of the file taken in one transfer; any
  // other use of the file first puts the stream where the lines read so
  // far end (in the state reading them line by line would have left it).
  bool fill_ahead();
  void drop_ahead();
  std::string ahead_;
  std::size_t ahead_pos_ = 0;
  long long ahead_start_ = -1;  // file offset of ahead_[0]; -1: none
  bool ahead_failed_ = false;   // a read met the end of the file

  // Lines written and not yet handed to the stream, each with its end:
  // they go over together when this much has gathered and before any
  // other use of the file.  `report` false (closing) leaves a failure
  // unsaid, as the stream's own flush on closing does.
  void hand_over_lines(bool report = true);
  std::string lines_;

  std::fstream f_;
  std::string host_;
  bool writable_ = false;
  void (*before_close_)(EngineFile&) = nullptr;
  int fd_ = -1;
  int error_ = 0;
  // Record the failure of the stream's last write (errno, else EIO).
  bool stream_failed(int saved_errno);
};

// The channel table.
EngineFile& channel(int n);
// Close every channel (keeping the files).
void close_all_channels();

// The listing (channel 12): one line.  Writing with the listing closed is
// ignored (a stop may come before it is opened).
void listing_line(std::string_view text);
// Console channels 2 and 6: kept as lines for the zelk command and tests.
void console_line(std::string_view text);
const std::vector<std::string>& console_lines();
void clear_console_lines();

// The deck (channel 11): next line, CR removed; false at its end.
bool deck_line(std::string& out);

}  // namespace vk::engine
