// The sound device on Windows: DirectSound. The device handle is the IDirectSound object;
// a buffer keeps a reference on its device, so that the two can be released in either
// order (DirectSound frees every buffer of a device whose last reference goes).
#include <windows.h>

#include <dsound.h>

#include "platform/platform.h"

// Both pointers are set in every record that platform_sound_create_buffer hands out, so the
// functions below check only the record itself. The device pointer is a counted reference.
struct PLATFORM_SOUND_BUFFER {
    IDirectSoundBuffer* buffer;
    IDirectSound* device;
};

namespace {

// The description is handed over by a pointer cast, so a field that moved would be misread by
// DirectSound; these checks stop the build instead.
static_assert(sizeof(PLATFORM_SOUND_BUFFER_DESCRIPTION) == sizeof(DSBUFFERDESC),
              "passed to DirectSound as is");
static_assert(offsetof(PLATFORM_SOUND_BUFFER_DESCRIPTION, flags) ==
              offsetof(DSBUFFERDESC, dwFlags));
static_assert(offsetof(PLATFORM_SOUND_BUFFER_DESCRIPTION, buffer_bytes) ==
              offsetof(DSBUFFERDESC, dwBufferBytes));
static_assert(offsetof(PLATFORM_SOUND_BUFFER_DESCRIPTION, format) ==
              offsetof(DSBUFFERDESC, lpwfxFormat));
static_assert(offsetof(PLATFORM_SOUND_BUFFER_DESCRIPTION, algorithm_3d) ==
              offsetof(DSBUFFERDESC, guid3DAlgorithm));
static_assert(sizeof(PLATFORM_WAVE_FORMAT) == sizeof(WAVEFORMATEX), "the 18 format bytes");
// Levels and flags are passed on without translation, so the values themselves must agree.
static_assert(PLATFORM_SOUND_COOPERATIVE_NORMAL == DSSCL_NORMAL &&
              PLATFORM_SOUND_PLAY_LOOPING == DSBPLAY_LOOPING);
static_assert(PLATFORM_SOUND_BUFFER_CONTROL_FREQUENCY == DSBCAPS_CTRLFREQUENCY &&
              PLATFORM_SOUND_BUFFER_CONTROL_PAN == DSBCAPS_CTRLPAN &&
              PLATFORM_SOUND_BUFFER_CONTROL_VOLUME == DSBCAPS_CTRLVOLUME &&
              PLATFORM_SOUND_BUFFER_GLOBAL_FOCUS == DSBCAPS_GLOBALFOCUS);

int32_t result_of(HRESULT result) {
    // Tested first because an HRESULT has success codes other than zero; they all become OK.
    // Failures not listed below, such as a lost buffer, become the generic error, so the caller
    // cannot tell them apart.
    if (SUCCEEDED(result)) return PLATFORM_SOUND_OK;
    switch (result) {
        case DSERR_INVALIDPARAM: return PLATFORM_SOUND_ERROR_INVALID_PARAM;
        case DSERR_BADFORMAT: return PLATFORM_SOUND_ERROR_BAD_FORMAT;
        case DSERR_NODRIVER: return PLATFORM_SOUND_ERROR_NO_DRIVER;
        case DSERR_OUTOFMEMORY: return PLATFORM_SOUND_ERROR_OUT_OF_MEMORY;
        default: return PLATFORM_SOUND_ERROR_GENERIC;
    }
}

// A buffer's own record, from the process heap: no C++ allocation (and no exception) in
// code the module calls.
PLATFORM_SOUND_BUFFER* new_buffer() {
    auto* buffer = static_cast<PLATFORM_SOUND_BUFFER*>(
        HeapAlloc(GetProcessHeap(), 0, sizeof(PLATFORM_SOUND_BUFFER)));
    // HeapAlloc without the zeroing flag returns memory with undefined contents, so both pointers
    // are set here.
    if (buffer != nullptr) *buffer = PLATFORM_SOUND_BUFFER{nullptr, nullptr};
    return buffer;
}

// Frees the record only. References it holds must be released first.
void delete_buffer(PLATFORM_SOUND_BUFFER* buffer) { HeapFree(GetProcessHeap(), 0, buffer); }

// The handle is the COM pointer itself under another type, so a device needs no record of its own.
IDirectSound* device_of(PLATFORM_SOUND_DEVICE* device) {
    return reinterpret_cast<IDirectSound*>(device);
}

}  // namespace

extern "C" int32_t platform_sound_create_device(PLATFORM_SOUND_DEVICE** device) {
    if (device == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    *device = nullptr;
    IDirectSound* created = nullptr;
    // The first null picks the default playback device; the last is the COM aggregation argument,
    // which must be null. The reference obtained belongs to the caller until
    // platform_sound_device_release.
    const HRESULT result = DirectSoundCreate(nullptr, &created, nullptr);
    if (FAILED(result)) return result_of(result);
    *device = reinterpret_cast<PLATFORM_SOUND_DEVICE*>(created);
    return PLATFORM_SOUND_OK;
}

extern "C" int32_t platform_sound_set_cooperative_level(PLATFORM_SOUND_DEVICE* device, void* window,
                                                        uint32_t level) {
    // Windows refuses a null window and unknown levels; some stand-ins for it take them.
    if (device == nullptr || window == nullptr || level < DSSCL_NORMAL ||
        level > DSSCL_WRITEPRIMARY) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    return result_of(device_of(device)->SetCooperativeLevel(static_cast<HWND>(window), level));
}

extern "C" int32_t platform_sound_create_buffer(
    PLATFORM_SOUND_DEVICE* device, const PLATFORM_SOUND_BUFFER_DESCRIPTION* description,
    PLATFORM_SOUND_BUFFER** buffer) {
    // The output is cleared before the remaining checks, so every later failure leaves the caller
    // with null.
    if (buffer == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    *buffer = nullptr;
    // The size must be that of the full structure, matching the layout checked above. Requiring a
    // format also rules out DirectSound's primary buffer, whose description must have none.
    if (device == nullptr || description == nullptr || description->format == nullptr ||
        description->size != sizeof(DSBUFFERDESC)) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    // Allocated before the DirectSound buffer, so nothing can fail once that exists and there is
    // never a finished buffer to undo.
    PLATFORM_SOUND_BUFFER* made = new_buffer();
    if (made == nullptr) return PLATFORM_SOUND_ERROR_OUT_OF_MEMORY;
    IDirectSound* owner = device_of(device);
    const HRESULT result = owner->CreateSoundBuffer(
        reinterpret_cast<const DSBUFFERDESC*>(description), &made->buffer, nullptr);
    if (FAILED(result)) {
        // No device reference has been taken yet, so the record is all there is to give back.
        delete_buffer(made);
        return result_of(result);
    }
    // Balanced by the device release in platform_sound_buffer_release. With one buffer the
    // device's count goes from 1 to 2; if the caller then releases the device first, 1 is left and
    // the buffer stays usable.
    owner->AddRef();
    made->device = owner;
    *buffer = made;  // platform_sound_buffer_release gives it back
    return PLATFORM_SOUND_OK;
}

// The buffer is circular, so a range that passes its end comes back in two parts. Locking 300
// bytes at offset 900 of a 1000-byte buffer gives 100 bytes in region_1 and 200 from the start of
// the buffer in region_2. The sizes are written only on success.
extern "C" int32_t platform_sound_buffer_lock(PLATFORM_SOUND_BUFFER* buffer, uint32_t offset,
                                              uint32_t bytes, void** region_1,
                                              uint32_t* region_1_bytes, void** region_2,
                                              uint32_t* region_2_bytes, uint32_t flags) {
    if (buffer == nullptr || region_1 == nullptr || region_1_bytes == nullptr) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    // DWORD is unsigned long on Windows, a different type from uint32_t, so the sizes pass through
    // locals rather than through the caller's pointers.
    DWORD first_bytes = 0;
    DWORD second_bytes = 0;
    const HRESULT result =
        buffer->buffer->Lock(offset, bytes, region_1, &first_bytes, region_2,
                             region_2 != nullptr ? &second_bytes : nullptr, flags);
    if (FAILED(result)) return result_of(result);
    *region_1_bytes = first_bytes;
    if (region_2_bytes != nullptr) *region_2_bytes = second_bytes;
    return PLATFORM_SOUND_OK;
}

// Takes the region pointers that the lock gave out, with the number of bytes written to each; a
// region left unused has 0.
extern "C" int32_t platform_sound_buffer_unlock(PLATFORM_SOUND_BUFFER* buffer, void* region_1,
                                                uint32_t region_1_bytes, void* region_2,
                                                uint32_t region_2_bytes) {
    if (buffer == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    return result_of(buffer->buffer->Unlock(region_1, region_1_bytes, region_2, region_2_bytes));
}

// The position is a byte offset into the buffer. Playing takes no offset of its own, so this is
// how a start point is chosen.
extern "C" int32_t platform_sound_buffer_set_position(PLATFORM_SOUND_BUFFER* buffer,
                                                      uint32_t position) {
    if (buffer == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    return result_of(buffer->buffer->SetCurrentPosition(position));
}

extern "C" int32_t platform_sound_buffer_play(PLATFORM_SOUND_BUFFER* buffer, uint32_t priority,
                                              uint32_t flags) {
    if (buffer == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    // The leading 0 is a reserved argument that DirectSound requires to be zero. Without the
    // looping flag the sound stops at the end of the buffer.
    return result_of(buffer->buffer->Play(0, priority, flags));
}

extern "C" void platform_sound_buffer_release(PLATFORM_SOUND_BUFFER* buffer) {
    if (buffer == nullptr) return;
    // The buffer must go before the device reference. If that reference were the last one,
    // releasing it first would free the buffer too, and this call would use a dead pointer. The
    // record goes last because both pointers are read from it.
    buffer->buffer->Release();
    buffer->device->Release();  // the reference the buffer held
    delete_buffer(buffer);
}

// Gives up the caller's reference only; the device lives on while a buffer still holds one.
extern "C" void platform_sound_device_release(PLATFORM_SOUND_DEVICE* device) {
    if (device == nullptr) return;
    device_of(device)->Release();
}
