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
    // What was asked while the device opened, carried out in order once it is open.
    struct Pending {
        bool play;              // else a stop
        MusicSegment* segment;  // a stop of everything: null
    };

    static int OpenOnThread(void* performance);
    static bool OpenDevice(Mix_Music** silence);
    void EndSdlAudio();
    void FinishOpening(bool opened, Mix_Music* silence);
    void WaitForDevice();
    bool IsDownloaded(const MusicSegment* segment) const;
    HRESULT Start(MusicSegment* segment);
    void Halt(MusicSegment* segment);
    void ApplyVolume() const;

    std::mutex mutex_;  // guards what follows against the thread that opens the device
    bool audioOpen_ = false;
    bool opening_ = false;
    LONG masterVolume_ = 0;
    MusicSegment* tune_ = nullptr;  // the segment that last started the mixer's music
    Mix_Music* silence_ = nullptr;  // plays while a tune that was started is still decoding
    std::vector<MusicSegment*> downloaded_;  // each holds a reference until CloseDown
    std::vector<MusicSegment*> refused_;  // downloaded while the device opened, unreadable once it was
    std::vector<Pending> pending_;
    SDL_Thread* opener_ = nullptr;  // touched by the calling thread alone
    bool sdlAudio_ = false;  // SDL's audio started, by the calling thread alone (SDL's start is not for two)
};

}  // namespace layer
