#include "platform/audio/web/WebAudioOutput.hpp"

#include <emscripten/emscripten.h>

extern "C" {
// The node's callback into the mixer (exported so the page's script can call it).
EMSCRIPTEN_KEEPALIVE const float* ff_web_audio_mix(ff::WebAudioOutput* audio, int frames) {
    return audio->Mix(frames);
}
}

namespace {

// Makes the context and its node; the sample rate, or 0 without Web Audio.
// The node is silent until ff_web_audio_attach names the mixer.
// window.fistfightAudio tells the page's tests how far the sound has got.
// clang-format off
EM_JS(int, ff_web_audio_open, (int bufferFrames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context();
    } catch (e) {
        return 0;
    }
    const node = context.createScriptProcessor(bufferFrames, 0, 2);
    const state =
        {context : context, node : node, audio : 0, framesMixed : 0, unlocked : false, paused : false};
    node.onaudioprocess = function(event) {
        const out = event.outputBuffer;
        const frames = out.length;
        if (!state.audio) return;
        const at = _ff_web_audio_mix(state.audio, frames) >> 2;
        const left = out.getChannelData(0);
        const right = out.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = HEAPF32[at + 2 * i];
            right[i] = HEAPF32[at + 2 * i + 1];
        }
        state.framesMixed += frames;
    };
    node.connect(context.destination);
    if (context.state === "running") context.suspend();
    const gestures = [ "touchend", "pointerup", "mousedown", "keydown" ];
    const unlock = function() {
        state.unlocked = true;
        if (!state.paused) context.resume();
        for (const type of gestures)
            document.removeEventListener(type, unlock, true);
    };
    for (const type of gestures)
        document.addEventListener(type, unlock, true);
    state.close = function() {
        // Buffers the browser has already asked for still arrive: they must not reach a freed mixer.
        state.audio = 0;
        node.onaudioprocess = null;
        for (const type of gestures)
            document.removeEventListener(type, unlock, true);
        node.disconnect();
        context.close();
    };
    window.fistfightAudio = state;
    return context.sampleRate;
});
// clang-format on

// clang-format off
EM_JS(void, ff_web_audio_attach, (void* audio), { window.fistfightAudio.audio = audio; });
// clang-format on

// clang-format off
EM_JS(int, ff_web_audio_running, (), {
    const state = window.fistfightAudio;
    return state && state.context.state === "running" ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, ff_web_audio_pause, (int paused), {
    const state = window.fistfightAudio;
    if (!state) return;
    state.paused = !!paused;
    if (paused) {
        state.context.suspend();
    } else if (state.unlocked) {
        state.context.resume();
    }
});
// clang-format on

// clang-format off
EM_JS(void, ff_web_audio_close, (), {
    const state = window.fistfightAudio;
    if (state) state.close();
    window.fistfightAudio = undefined;
});
// clang-format on

}  // namespace

namespace ff {

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open(std::string& error) {
    const int rate = ff_web_audio_open(kBufferFrames);
    if (rate <= 0) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    return std::make_unique<WebAudioOutput>(Private{}, rate);
}

WebAudioOutput::WebAudioOutput(Private, int sampleRate)
    : sampleRate_(sampleRate), buffer_(static_cast<size_t>(2 * kBufferFrames), 0.0f) {}

WebAudioOutput::~WebAudioOutput() {
    ff_web_audio_close();
}

void WebAudioOutput::Attach(MixerAudio& mixer) {
    mixer_ = &mixer;
    ff_web_audio_attach(this);
}

void WebAudioOutput::Advance(double seconds) {
    if (mixer_ && ff_web_audio_running() == 0) mixer_->Advance(seconds);
}

void WebAudioOutput::SetPaused(bool paused) {
    ff_web_audio_pause(paused ? 1 : 0);
}

const float* WebAudioOutput::Mix(int frames) {
    if (frames * 2 > static_cast<int>(buffer_.size())) buffer_.resize(static_cast<size_t>(frames * 2));
    mixer_->Render(buffer_.data(), frames);
    return buffer_.data();
}

}  // namespace ff
