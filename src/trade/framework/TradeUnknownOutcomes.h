#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"
#include "trade/framework/TradeSubmitNote.h"

// The counter's answer to another submit of the same order that nobody has
// seen (its notice waits with the trade lock, or went unread), kept with
// the order's unknown outcome so that the question names it beside that
// outcome, never in its place (TradeSubmitKeeper).
struct TradeUnseenAnswer {
    // That submit as the customer entered it (TradeSubmitNote::what).
    std::string what;
    // When it was sent, by the phone's clock.
    foundation::Date sentAt;
    // The counter's words.
    std::string happened;
    bool operator==(const TradeUnseenAnswer&) const = default;
};

// A submit whose outcome is unknown: it was written, and then its connection
// broke, no reply came, the reply could not be read, the server answered
// with a failure status (the counter behind it may still hold it), or the
// page could not read what the counter did from the reply.
struct TradeUnknownOutcome {
    // The order (TradeUnknownOutcomes::orderOf).
    std::string order;
    // The order as the customer entered it, and where its outcome shows.
    TradeSubmitNote note;
    // When it was sent (for a submit held for the question, when it went),
    // by the phone's clock: the time the customer knows it by.
    foundation::Date sentAt;
    // What became of it: a few words ("网络连接中断"), or, when answered, the
    // server's text.
    std::string happened;
    // The server answered it with a failure status whose text is happened;
    // or the counter answered it in the words happened holds, and the notice
    // that told them went unread (the trade lock dropped it).
    bool answered = false;
    // The latest server time at which its request may reach the counter
    // (TradeUnknownOutcomes::latestReachOf): its trading day at the
    // counter, or a later one. None when the run had not heard the server's
    // time, and in the entries of earlier versions, until the entry is
    // dated (see TradeUnknownOutcomes).
    std::optional<foundation::Date> serverLatestSentAt = std::nullopt;
    // The submit of this run it tells of (TradeSubmit::serial); 0 for an
    // entry read from the file.
    std::uint64_t serial = 0;
    // An answer that came unseen for another submit of the order, named
    // beside this outcome; none for most entries.
    std::optional<TradeUnseenAnswer> beside = std::nullopt;
};

// The submits of one account whose outcome is unknown, by order. The next
// submit of the same order, from whichever page, asks the customer first; a
// different order goes at once and leaves the entry in place. An entry is
// replaced when the customer answers the question with "再次提交" (by the
// mark of the submit that goes), ends when a later submit of the order is
// booked by the counter (TradeSubmitKeeper: a refusal leaves it), and with
// its trading day: on a later day it is forgotten when the entries are next
// read or looked up. Two clocks date an entry, and either may have been
// wrong at the submit: the phone's (sentAt; set a day behind or ahead, then
// set right before the next start) and the server's as the run knew it
// (serverLatestSentAt). The run's copy of the server's clock may run behind
// the server by the time its log-on answer was on the way (and any sleep
// of the machine then), so it is read at both ends: an entry keeps the
// latest server time at which its request may reach the counter (the
// server's latest now when the page hands it to the network,
// ZELLogonState::serverLatestNow, with what the kit and the line may hold
// it after that: latestReachOf), and its day is over at the server only
// when that time's calendar day in GMT+8 is before the day of the server's
// earliest now (ZELLogonState::serverNow). An entry is forgotten only when
// that holds and the calendar day of its phone time is before the phone's
// today. It may ask a day too long; it never forgets too early. An entry
// without the latest server time is dated when the run has heard the
// server's time, and keeps the date in the file; from then on the same
// rule holds for it: a submit of this run that went before the run heard it
// by the latest server time at that first hearing
// (ZELLogonState::latestWhenFirstHeard), whenever its entry is kept; one
// read from the file (sent before the run began: kept by this version
// before it heard the server's time, or by an earlier version, whatever
// server time that wrote) by the server's latest now of the first run that
// reads it with one; either with what the kit and the line may hold it
// after that (latestReachOf). While the run has not heard the server's time
// nothing is forgotten. An entry this version's predecessor kept holds the
// latest server time at which its submit was handed to the network, without
// what the kit and the line may hold it after that: the first run that reads
// it adds that (latestReachOf) and marks it in the file as dated so
// (datedWithHold, which every entry this version dates carries), so that its
// date is widened once, never again.
//
// Entries kept by an earlier version under an earlier naming of orders
// (without the kOrderNaming prefix: "function|name=value&...[|side]", the
// pairs each page named) stay until their day is over. One that reads so
// stands for every order of today's naming that agrees with it on its
// function, on each pair it names that today's rule names (as today's rule
// reads the value) and on its side or what no pair names, where the order
// names them: the first look-up of such an order takes it as that order's
// entry, a copy under the order's name that follows today's rules from then
// on, while the earlier entry stays for the other orders it stands for (it
// remembers which it was taken as). One that does not read so (no function
// or pairs to be told) makes the account's earlier outcomes unreadable, as
// a file that does not open does, until the customer goes on or its day is
// over.
//
// The entries of an account outlive the run: they are kept in a file of the
// home's Documents folder, "UnknownOutcomes/<name>.data", whose name is a
// digest of the account sealed under the device key (the file names no
// account), and whose bytes are a binary property list sealed as the other
// local stores are (ZELEncryptLocalData):
//
//   { account: "logintype=0&orgid=0001&fundid=10018888",
//     outcomes: [ { order, what, checkIn, sentAt (date), happened, answered,
//                   serverLatestSentAt (date, when dated), datedWithHold
//                   (true, with serverLatestSentAt: the hold is in it),
//                   serverSentAt (the same date, which earlier versions read
//                   as the server's time of the submit), takenAs (the names
//                   an entry of an earlier naming was taken as, if any),
//                   beside ({ what, sentAt (date), happened }: an answer
//                   that came unseen for another submit of the order, if
//                   any) },
//                   ... ] }
//
// A version that knows only the first six fields reads such a file and
// leaves the others aside. An entry without serverLatestSentAt is of an
// earlier version: its serverSentAt (a time by a copy of the server's clock
// that may have run behind) is read for its type alone. One with
// serverLatestSentAt and without datedWithHold is of this version's
// predecessor (or was written again by it): its date is widened as it is
// read (see above).
//
// It holds the order as the confirmation showed it, never a password. Each
// change writes the file again atomically (a temporary file beside it, synced,
// then renamed over it: a crash or a full disk mid-write leaves the file as
// it was); with no entry left it is removed. The texts of an entry (its
// words: what, checkIn, happened, and beside's what and happened) are kept
// to kMaxWordsBytes each (keptWords), those of the entries the file gives
// too, as it is read: earlier versions kept a counter's answer whole. The
// file is written within kMaxFileBytes, so that it always opens, whatever a
// counter's answer holds, and so that a version that reads no more still
// opens it: where the entries would pass it, the words of the oldest
// (by sentAt) are cut further, first to kLeastWordsBytes each, then,
// oldest first again, to nothing; an entry itself, its order, its dates and
// the orders it was taken as are never cut. The file is read up to
// kMaxReadBytes, so that a file an earlier version wrote opens here and is
// written back within the bound. Only entries whose orders alone pass the
// bound stop the next one (kTooManyEntries).
//
// A file that does not open (damaged, cut short, empty, sealed on another
// device, not a list of entries, an entry without one of its fields or with
// one of another type, larger than any of ours) is never taken for
// none, deleted or written over: what it held is unknown, and the counter
// may hold any order of the account. It is kept aside, renamed beside the
// account's file to "<name>.data.unreadable", which is never read as the
// account's, and the account's earlier outcomes on this device count as
// unreadable (isEarlierUnreadable): every submit of the account asks first,
// in this run and after a restart, until the customer chooses to go on
// (goOnWithoutEarlier). Then the account's entries start afresh, and the file
// kept aside stays, numbered ("<name>.data.unreadable-1", ...; a file that does
// not open while one is still waiting is numbered at once). A file that does
// not open and cannot be moved stays in place, out of reach as below.
//
// A file that is there but cannot be read (no permission, a folder in its
// place) is left as it is and read again at the account's next login, or
// when an entry is next looked up or added.
//
// An entry is kept only once the file holds it: add() fails, leaving the
// entries as they were, when the file cannot be written (the folder or the
// file not writable, the disk full, a folder in its place, the file out of
// reach), so that a submit goes only after its mark is kept. A later change
// that cannot be written (an outcome told) leaves the file as it was and the
// run's entries in memory, and the file counts as behind them (isSaved)
// until a write succeeds: every later change of an entry of the account, and
// save() (the next start of a submit, the unlock, the lock's "退出", the
// trip to the background), writes it again; so does a change the next
// start's reading makes (an entry dated or forgotten).
class TradeUnknownOutcomes {
public:
    // "mfunc/sfunc" of a request text: the first tc_mfuncno and the first
    // tc_sfuncno pair (the names in either case, wherever they stand), as
    // the server reads them; nothing when the text lacks either.
    static std::optional<std::string> functionOf(std::string_view requestText);
    // The order a request text asks for, as the counter reads the text (the
    // first value of each name, names in any case): its function, the
    // account that acts, the thing acted on (security and market, fund,
    // product, contract, order number, bank) and the business (buy or sell
    // whatever the order type, business flag, credit flag, direction), a
    // pair left out counting as the counter's default. Price, quantity,
    // amount, order type, times, passwords and the session never tell two
    // orders apart, so that every page that sends the same business for the
    // same thing names the same order. thing: what no pair of the text names
    // (a permission granted by a text the server gave).
    static std::string orderOf(std::string_view requestText, std::string_view thing = {});
    // How every order name begins; a kept entry named otherwise is of an
    // earlier naming (see above).
    static constexpr std::string_view kOrderNaming = "2:";
    // The trading day of a moment: "yyyyMMdd" in GMT+8.
    static std::string tradingDay(foundation::Date at);
    // Bytes on their way when the kit gave up on them may reach the counter
    // this long after: the network's transit. The system sends nothing more
    // of a line the kit let go (its lines end by an abort, and one on which
    // a written submit was given up is dropped at once).
    static constexpr double kLineHoldsBytesSeconds = 5 * 60;
    // The latest server time at which a submit may reach the counter when
    // the server's latest now was latestNow as it was handed to the network:
    // the longest the kit may hold it or wait on it
    // (ZELNetwork::longestRequestHold) and what the line may hold after
    // that. A submit made in the last minutes of a counter day asks through
    // the next day as well.
    static foundation::Date latestReachOf(foundation::Date latestNow);
    // The file that keeps the account's entries; empty for an account that
    // cannot be named (none, or no seal).
    static std::string pathFor(const std::string& account);
    // The folder of those files.
    static std::string folderPath();

    TradeUnknownOutcomes() = default;
    // The entries of the account, read from its file at once; without a path
    // they are kept in memory only (a session that names no account).
    TradeUnknownOutcomes(std::string account, std::string path);

    // The entry of the order (one of an earlier naming that stands for it
    // taken as its own), after the entries whose trading day is over are
    // forgotten; null when there is none. now: the phone's time.
    const TradeUnknownOutcome* find(const std::string& order, foundation::Date now = foundation::Date::now());
    bool contains(const std::string& order) { return find(order) != nullptr; }
    // Keeps the entry (replacing one of the same order) and writes the file;
    // false, with the entries as they were, when the file could not take it
    // (whyNotKept says why).
    bool add(TradeUnknownOutcome outcome);
    // Keeps the entry as add() does, in memory whatever becomes of the
    // file: what the run has learnt of a submit that went stays known to it.
    void update(TradeUnknownOutcome outcome);
    // Why the last add() failed, in the customer's words: as the system
    // refused the write ("没有读写权限", "存储空间已满", "存放位置被占用",
    // "写入失败"), or kTooManyEntries.
    const std::string& whyNotKept() const { return whyNotKept_; }
    // The file holds the entries as they are: no change since the last
    // write that succeeded (or since they were read).
    bool isSaved() const { return saved_; }
    // Writes the file again when it is behind the entries (a write failed
    // since); true once it holds them.
    bool save();
    // Entries whose orders alone pass what the file takes, every word of
    // them cut.
    static constexpr const char* kTooManyEntries = "提交记录过多";
    // The most bytes a text of an entry keeps: enough for the question,
    // however long a counter's answer is.
    static constexpr std::size_t kMaxWordsBytes = 2048;
    // What an old entry's text keeps where the file would pass its bound
    // (see above).
    static constexpr std::size_t kLeastWordsBytes = 128;
    // The largest file this version writes: far above what a day of
    // submits leaves, and what the versions before it read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    // The largest file it reads: earlier versions wrote whatever they held,
    // a counter's answer of up to a reply's 8 MiB whole; a larger file is
    // no file of ours.
    static constexpr std::size_t kMaxReadBytes = 16u << 20;
    // The words as an entry keeps them: longer ones cut between characters
    // to at most kMaxWordsBytes, ending with "…".
    static std::string keptWords(std::string words);
    // Keeps the entry in the file alone, in place of the order's entry of
    // the run: what a later run must take for unknown should this one end
    // first (a submit whose outcome this run still waits for, though the
    // customer has no question about it now). Any other change of the
    // order's entry ends it.
    void keepForNextRun(TradeUnknownOutcome outcome);
    void remove(const std::string& order);
    void clear();
    bool empty() const { return outcomes_.empty() && earlier_.empty(); }
    std::size_t size() const { return outcomes_.size() + earlier_.size(); }

    // Reads the file again when it could not be read before (the account's
    // next login): its entries join those of the run.
    void reopen();
    // The file is there but could not be read: it is not written.
    bool isFileOutOfReach() const { return outOfReach_; }
    // A file of the account's that did not open is kept aside, or an entry
    // of an earlier naming that cannot be read as today's waits (its day not
    // over), and the customer has not yet gone on without it: the earlier
    // outcomes of the account on this device cannot be read.
    bool isEarlierUnreadable() const;
    // The customer has checked the account's orders and goes on: the file
    // kept aside stays, under its number, and is asked about no more; the
    // entries that could not be read are forgotten.
    void goOnWithoutEarlier();

private:
    void read();
    // Renames the file beside the account's (see above), never over
    // another: as the one waiting for the customer, or numbered; false
    // when it could not.
    bool keepAside(const std::string& file, bool numbered);
    // False when the file was not written (without a path: nothing to
    // write); isSaved follows.
    bool write();
    bool writeEntries();
    // The file's bytes: the entries as a sealed property list; none when
    // they could not be made.
    std::optional<std::vector<std::uint8_t>> sealedEntries() const;
    // Cuts the words of the oldest entries to at most `most` bytes each
    // until the file's bytes are at least `wanted` fewer, as far as a text
    // in a binary property list tells; false when none was left to cut.
    bool cutOldestWords(std::size_t wanted, std::size_t most);
    // Forgets the entries whose trading day is over (see above); true when
    // any went or was dated. now: the phone's time.
    bool forgetPastDays(foundation::Date now);
    // Dates the entries without the latest server time (see above), when
    // the run has heard the server's time; true when any was.
    bool dateEntries();

    std::string account_;
    std::string path_; // empty: memory only
    bool outOfReach_ = false;
    bool earlierUnreadable_ = false;
    std::string whyNotKept_;
    bool saved_ = true;
    using Entries = std::map<std::string, TradeUnknownOutcome>;
    // Keeps the entry in one of the two maps, out of the other, and writes
    // the file whatever becomes of it.
    void keepIn(Entries& kept, Entries& other, TradeUnknownOutcome outcome);

    Entries outcomes_;
    // Entries of the file alone (keepForNextRun), by order.
    Entries nextRun_;

    // An entry of an earlier naming (see above).
    struct Earlier {
        TradeUnknownOutcome outcome;
        // It reads as a pattern of today's names.
        bool readable = false;
        // The orders it was taken as.
        std::set<std::string> takenAs;
    };
    // By their names.
    std::map<std::string, Earlier> earlier_;
    // Takes the newest entry of an earlier naming that stands for the order
    // and that it was not taken as before as the order's entry (every such
    // entry remembers the order); end() when there is none.
    Entries::iterator takeEarlier(const std::string& order);
};
