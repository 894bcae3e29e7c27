// d3dx9: DDS picture files read into texture texels, on POSIX file calls.
#include "d3dx9/PictureFile.h"

#include <d3dx9.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace layer {
namespace {

// Both seconds and nanoseconds must match, so two changes within the same second still tell
// versions apart.
bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The smallest power of two not below n, found by doubling from 1: 300 goes 1, 2, …, 256, 512; 0
// and 1 give 1.
UINT NextPowerOfTwo(UINT n) {
    UINT p = 1;
    while (p < n) p <<= 1;
    return p;
}

// The picture's top level read and decoded a slice of rows at a time (of blocks of four rows when
// compressed) through one buffer that is kept: no buffer as large as the file is made for each one.
bool DecodeInSlices(const PictureFile& file, const DdsHeader& header, uint32_t* texels, size_t pitch) {
    // thread_local, so the loading thread and each read-ahead thread reuse a buffer of their own;
    // it only grows.
    static thread_local std::vector<uint8_t> buffer;
    const size_t kSliceBytes = size_t(256) << 10;
    const UINT unitRows = header.compressed ? 4 : 1;
    const UINT units = (header.height + unitRows - 1) / unitRows;
    // The top level's bytes split evenly over its units (rows, or rows of 4x4 blocks): a 256x256
    // DXT1 level of 32768 bytes has 64 units of 512 bytes.
    const size_t unitBytes = size_t(header.dataBytes / units);
    // At least one unit a slice, even when one unit is over 256 KiB; 512-byte units give 512 a
    // slice.
    const UINT unitsASlice = UINT(std::max<size_t>(1, kSliceBytes / unitBytes));
    if (buffer.size() < size_t(unitsASlice) * unitBytes) buffer.resize(size_t(unitsASlice) * unitBytes);
    for (UINT unit = 0; unit < units; unit += unitsASlice) {
        const UINT count = std::min(unitsASlice, units - unit);
        if (!file.Read(kDdsHeaderBytes + uint64_t(unit) * unitBytes, buffer.data(), size_t(count) * unitBytes)) {
            return false;
        }
        DdsHeader slice = header;
        // The last slice may hold fewer rows than its units cover: a height of 6 read as two block
        // rows decodes min(6, 8) = 6 rows.
        slice.height = std::min(header.height - unit * unitRows, count * unitRows);
        slice.dataBytes = uint64_t(count) * unitBytes;
        DecodeDdsTopLevel(slice, buffer.data(), texels + size_t(unit) * unitRows * pitch, pitch);
    }
    return true;
}

}  // namespace

// All five must agree; a file rewritten in place keeps its device and inode but changes its times.
bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

// O_NONBLOCK keeps opening a pipe from waiting; size_ stays 0 for anything not regular, so Usable
// is false for it.
PictureFile::PictureFile(const char* path) : fd_(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st;
    if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = uint64_t(st.st_size);
}

PictureFile::~PictureFile() {
    if (fd_ >= 0) close(fd_);
}

// fstat on the open descriptor tells of the file opened, even after its path names another.
bool PictureFile::Identity(FileIdentity* identity) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
    identity->device = st.st_dev;
    identity->inode = st.st_ino;
    identity->size = st.st_size;
    identity->modified = st.st_mtim;
    identity->changed = st.st_ctim;
    return true;
}

bool PictureFile::Read(uint64_t offset, uint8_t* to, size_t count) const {
    while (count > 0) {
        // Each pread asks for at most 1 GiB; short reads go on from where they stopped, and end of
        // file or an error gives false.
        ssize_t got = pread(fd_, to, std::min<size_t>(count, size_t(1) << 30), off_t(offset));
        if (got <= 0) return false;
        to += got;
        offset += uint64_t(got);
        count -= size_t(got);
    }
    return true;
}

HRESULT ReadPictureHeader(const PictureFile& file, DdsHeader* header) {
    uint8_t head[kDdsHeaderBytes];
    // Checking the size first keeps the subtraction below from wrapping.
    if (file.Size() < sizeof(head) || !file.Read(0, head, sizeof(head))) return D3DXERR_INVALIDDATA;
    HRESULT hr = ReadDdsHeader(head, sizeof(head), header);
    if (FAILED(hr)) return hr;
    // The top level must fit after the header; bytes beyond it are allowed.
    if (file.Size() - sizeof(head) < header->dataBytes) return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

UINT TextureSide(UINT asked, UINT picture) {
    if (asked == D3DX_DEFAULT) return NextPowerOfTwo(picture);
    if (asked == D3DX_DEFAULT_NONPOW2 || asked == 0) return picture;
    return asked;
}

HRESULT ReadPicture(const PictureFile& file, const DdsHeader& header, UINT width, UINT height, UINT levels,
                    std::unique_ptr<TexelChain>* texels) {
    std::unique_ptr<TexelChain> made = TexelChain::Make(width, height, levels);
    if (made == nullptr) return E_OUTOFMEMORY;
    // The picture's own size is kept apart from the texture's, which may be larger.
    made->SetPictureSize(header.width, header.height);
    bool read = true;
    if (width >= header.width && height >= header.height) {
        read = DecodeInSlices(file, header, made->LoadingTexels(), width);
    } else {
        // A texture asked smaller than its picture keeps the picture's top-left part.
        std::unique_ptr<uint32_t[]> whole(new (std::nothrow) uint32_t[size_t(header.width) * header.height]);
        if (whole == nullptr) return E_OUTOFMEMORY;
        read = DecodeInSlices(file, header, whole.get(), header.width);
        UINT rows = std::min(header.height, height), columns = std::min(header.width, width);
        for (UINT y = 0; read && y < rows; ++y) {
            std::memcpy(made->LoadingTexels() + size_t(y) * width, whole.get() + size_t(y) * header.width,
                        columns * sizeof(uint32_t));
        }
    }
    if (!read) return D3DXERR_INVALIDDATA;
    // The lower levels are made from the top level only once it is read whole.
    made->MakeLevels();
    *texels = std::move(made);
    return D3D_OK;
}

}  // namespace layer
