// Owners of SDL's handles, so that each is freed once, in one place, whatever path lets it go.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

namespace host::sdl {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* handle) const { Free(handle); }
};

using WindowHandle = std::unique_ptr<SDL_Window, Freer<SDL_Window, SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, Freer<SDL_Renderer, SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, Freer<SDL_Texture, SDL_DestroyTexture>>;
using CursorHandle = std::unique_ptr<SDL_Cursor, Freer<SDL_Cursor, SDL_FreeCursor>>;

// An opened audio device; SDL numbers them rather than handing out pointers.
class AudioDeviceHandle {
public:
    AudioDeviceHandle() = default;
    AudioDeviceHandle(const AudioDeviceHandle&) = delete;
    AudioDeviceHandle& operator=(const AudioDeviceHandle&) = delete;
    ~AudioDeviceHandle() { reset(); }
    void reset(SDL_AudioDeviceID id = 0) {
        if (mId) SDL_CloseAudioDevice(mId);
        mId = id;
    }
    SDL_AudioDeviceID get() const { return mId; }
    explicit operator bool() const { return mId != 0; }

private:
    SDL_AudioDeviceID mId = 0;
};

}  // namespace host::sdl
