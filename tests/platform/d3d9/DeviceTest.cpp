#include <gtest/gtest.h>

#include <dmusici.h>

#include "ole32/ComObject.h"
#include "platform/d3dx9/LayerDevice.h"
#include "support/TempDir.h"

namespace {

class Device : public LayerDevice {
protected:
    testsupport::TempDir dir_;
};

// The device and its textures are counted COM objects that answer IUnknown and nothing they are not.
TEST_F(Device, DeviceAndTextureAnswerIUnknownAndAreCounted) {
    const int before = layer::LiveComObjects();
    IDirect3DTexture9* texture = MakeTexture(dir_.File("t.dds"), 2, 2, std::vector<uint32_t>(4, 0xffffffff));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(layer::LiveComObjects(), before + 1);

    for (IUnknown* object : {static_cast<IUnknown*>(device_), static_cast<IUnknown*>(texture)}) {
        IUnknown* unknown = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
        EXPECT_EQ(unknown, object);
        unknown->Release();
        void* other = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(IID_IDirectMusicLoader8, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
    }

    // The texture holds the device: releasing the game's reference to the device leaves it alive.
    device_->AddRef();
    EXPECT_EQ(device_->Release(), 3u);  // the game's, the sprite's and the texture's
    textures_.clear();
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(layer::LiveComObjects(), before);
}

}  // namespace
