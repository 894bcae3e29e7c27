// d3dx9: the pictures of a folder read ahead, on POSIX folder calls and threads of the standard library.
#include "d3dx9/ReadAhead.h"

#include <d3dx9.h>
#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace layer {
namespace {

const size_t kBudgetBytes = size_t(40) << 20;  // of texels made ahead and not yet taken
const unsigned kMostThreads = 3;

bool IsDds(const char* name) {
    const size_t n = std::strlen(name);
    return n > 4 && strcasecmp(name + n - 4, ".dds") == 0;
}

// Whether any later change of the file would show in its times: the coarse clock that stamps them
// has moved on since the last one.
bool Settled(const timespec& changed) {
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now.tv_sec > changed.tv_sec || (now.tv_sec == changed.tv_sec && now.tv_nsec > changed.tv_nsec);
}

size_t ChainBytes(UINT width, UINT height) {
    size_t texels = 0;
    for (UINT w = width, h = height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
        texels += size_t(w) * h;
        if (w == 1 && h == 1) break;
    }
    return texels * sizeof(uint32_t);
}

enum class State { kWaiting, kMaking, kReady, kGone };

struct Entry {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    State state = State::kWaiting;
    FileIdentity read;  // the version the texels were made from
    size_t bytes = 0;   // of the texels, counted against the budget
    std::unique_ptr<TexelChain> texels;
};

class ReadAhead {
public:
    ~ReadAhead() { Stop(); }

    void Start(const char* folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!threads_.empty()) return;
        entries_.clear();
        counts_ = ReadAheadCounts();
        budget_ = kBudgetBytes;
        next_ = 0;
        List(folder);
        if (entries_.empty()) return;
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const size_t count = std::min<size_t>({kMostThreads, cores - 1, entries_.size()});
        // The threads take no signals: they stay the main thread's.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        for (size_t i = 0; i < count; ++i) threads_.emplace_back(&ReadAhead::Work, this);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    std::unique_ptr<TexelChain> Take(const PictureFile& file, UINT width, UINT height, UINT levels) {
        FileIdentity now;
        if (!file.Identity(&now)) return nullptr;
        std::unique_lock<std::mutex> lock(mutex_);
        Entry* entry = nullptr;
        for (Entry& e : entries_) {
            if (e.device == now.device && e.inode == now.inode && e.state != State::kGone) entry = &e;
        }
        if (entry == nullptr) return nullptr;
        changed_.wait(lock, [entry] { return entry->state != State::kMaking; });
        if (entry->state == State::kWaiting) {
            entry->state = State::kGone;  // the load makes it now
            return nullptr;
        }
        if (entry->state != State::kReady) return nullptr;
        if (!(entry->read == now)) {
            Drop(entry);  // the file has changed since
            return nullptr;
        }
        if (levels != 0 || width != entry->texels->Width() || height != entry->texels->Height()) return nullptr;
        std::unique_ptr<TexelChain> texels = std::move(entry->texels);
        Drop(entry);
        ++counts_.taken;
        return texels;
    }

    ReadAheadCounts Counts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_;
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return working_ == 0; });
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        for (std::thread& t : threads_) t.join();
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.clear();
        entries_.clear();
        stopping_ = false;
    }

private:
    // The folder's DDS files, by name; every file once, whatever its names.
    void List(const char* folder) {
        DIR* dir = opendir(folder);
        if (dir == nullptr) return;
        std::vector<std::string> names;
        while (const dirent* d = readdir(dir)) {
            if (IsDds(d->d_name)) names.push_back(d->d_name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            Entry entry;
            entry.path = std::string(folder) + "/" + name;
            struct stat st;
            if (stat(entry.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            entry.device = st.st_dev;
            entry.inode = st.st_ino;
            bool known = false;
            for (const Entry& e : entries_) known = known || (e.device == entry.device && e.inode == entry.inode);
            if (!known) entries_.push_back(std::move(entry));
        }
        counts_.listed = int(entries_.size());
        working_ = int(entries_.size());
    }

    void Drop(Entry* entry) {
        budget_ += entry->bytes;
        entry->bytes = 0;
        entry->texels.reset();
        entry->state = State::kGone;
    }

    // Each thread takes the next file no other has begun, until none is left.
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_ && next_ < entries_.size()) {
            Entry& entry = entries_[next_++];
            if (entry.state == State::kWaiting) {
                entry.state = State::kMaking;
                lock.unlock();
                Make(&entry);
                lock.lock();
                if (entry.state == State::kMaking) entry.state = State::kGone;
            }
            --working_;
            changed_.notify_all();
        }
        // What no thread will begin now.
        while (stopping_ && next_ < entries_.size()) {
            ++next_;
            --working_;
        }
        changed_.notify_all();
    }

    // The entry's texels as a load with the default sizes makes them, from a file that is the same
    // before and after; the entry stays as it was when they cannot be made.
    void Make(Entry* entry) {
        PictureFile file(entry->path.c_str());
        FileIdentity before, after;
        DdsHeader header;
        if (!file.Usable() || !file.Identity(&before) || !Settled(before.changed)) return;
        if (before.device != entry->device || before.inode != entry->inode) return;
        if (FAILED(ReadPictureHeader(file, &header))) return;
        const UINT width = TextureSide(D3DX_DEFAULT, header.width), height = TextureSide(D3DX_DEFAULT, header.height);
        const size_t bytes = ChainBytes(width, height);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (bytes > budget_) return;
            budget_ -= bytes;
        }
        std::unique_ptr<TexelChain> texels;
        const bool made = SUCCEEDED(ReadPicture(file, header, width, height, 0, &texels)) &&
                          file.Identity(&after) && after == before;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!made) {
            budget_ += bytes;
            return;
        }
        entry->read = before;
        entry->bytes = bytes;
        entry->texels = std::move(texels);
        entry->state = State::kReady;
        ++counts_.made;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;  // fixed while threads run
    std::vector<std::thread> threads_;
    size_t next_ = 0;     // the first entry no thread has begun
    int working_ = 0;     // entries not yet read or given up
    size_t budget_ = 0;   // bytes of texels that may still be made
    bool stopping_ = false;
    ReadAheadCounts counts_;
};

ReadAhead& TheReadAhead() {
    static ReadAhead readAhead;
    return readAhead;
}

}  // namespace

void ReadPicturesAhead(const char* folder) {
    const char* setting = std::getenv("ZV_READ_AHEAD");
    if (setting != nullptr && std::strcmp(setting, "off") == 0) return;
    TheReadAhead().Start(folder);
}

std::unique_ptr<TexelChain> TakeReadAhead(const PictureFile& file, UINT width, UINT height, UINT levels) {
    return TheReadAhead().Take(file, width, height, levels);
}

ReadAheadCounts CountReadAhead() {
    return TheReadAhead().Counts();
}

void WaitForReadAhead() {
    TheReadAhead().Wait();
}

void StopReadingAhead() {
    TheReadAhead().Stop();
}

}  // namespace layer
