// libFuzzer target: the DDS reader on any file content, header first as the texture loader reads it.
// A picture it accepts has every texel of its top level, and a header it accepts never declares a
// side above the device's largest texture or more data than the file holds.
#include <stdint.h>

#include "d3dx9/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    layer::DdsHeader header;
    if (FAILED(layer::ReadDdsHeader(data, size, &header))) return 0;
    if (header.width > layer::kMaxDdsSide || header.height > layer::kMaxDdsSide) __builtin_trap();
    layer::DdsPicture picture;
    if (FAILED(layer::DecodeDds(data, size, &picture))) {
        if (size - layer::kDdsHeaderBytes >= header.dataBytes) __builtin_trap();  // refused a whole file
        return 0;
    }
    if (size - layer::kDdsHeaderBytes < header.dataBytes) __builtin_trap();
    if (picture.texels.size() != size_t(picture.width) * picture.height) __builtin_trap();
    return 0;
}
