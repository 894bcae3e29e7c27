// dmusic: the performance object, shared with the segments that are downloaded to it.
#pragma once

#include "dmusic/DirectMusicClasses.h"

namespace layer {

class Performance : public ComObject<IDirectMusicPerformance8> {
public:
    Performance() {}
    ~Performance() override;

    HRESULT WINAPI InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window, DWORD defaultPathType,
                             DWORD channelCount, DWORD flags, DMUS_AUDIOPARAMS* params) override;
    HRESULT WINAPI PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition, DWORD flags,
                                 int64_t startTime, IDirectMusicSegmentState** segmentState, IUnknown* from,
                                 IUnknown* audioPath) override;
    HRESULT WINAPI Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState, MUSIC_TIME time,
                        DWORD flags) override;
    HRESULT WINAPI SetGlobalParam(REFGUID guid, void* data, DWORD size) override;
    HRESULT WINAPI CloseDown() override;

    HRESULT DownloadSegment(MusicSegment* segment);

protected:
    bool Offers(REFIID iid) const override;

private:
    bool IsDownloaded(const MusicSegment* segment) const;
    void ApplyVolume() const;

    bool audioOpen_ = false;
    LONG masterVolume_ = 0;
    MusicSegment* tune_ = nullptr;  // the segment that last started the mixer's music
    Mix_Music* silence_ = nullptr;  // plays while a tune that was started is still decoding
    std::vector<MusicSegment*> downloaded_;  // each holds a reference until CloseDown
};

}  // namespace layer
