// How the window contents that the web engine draws are composed. On a
// machine whose OpenGL is itself emulated in software (no GPU driver, a
// remote or virtual X server), composing through that OpenGL costs far more
// than Qt Quick's own software renderer: every repaint of the address box
// then composes the whole window, holding up the window's events, and each
// tab keeps textures in the emulated driver. There the software renderer is
// chosen; with a real GPU the default stays. Pages lose nothing by it: the
// engine refuses WebGL on a software rasteriser in any case.
#pragma once

#include <string>

namespace vel::qt {

// What a user's own setting (QT_QUICK_BACKEND, QSG_RHI_BACKEND) left open is
// decided from the OpenGL renderer's name: true for a software rasteriser
// (llvmpipe, softpipe, swrast, SwiftShader, ...) and when no OpenGL context
// could be made at all (`renderer` empty).
bool PrefersSoftwareScene(const std::string& userBackend, const std::string& renderer);

// The name the OpenGL driver gives its renderer; empty without OpenGL.
std::string OpenGlRenderer();

// Probes OpenGL and chooses the renderer; before any web page or Qt Quick
// window exists, after the application object.
void ChooseSceneGraph();

}  // namespace vel::qt
