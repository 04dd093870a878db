/*
 * Decides once at startup whether Qt Quick draws with its software renderer. The user's backend
 * variables are read first. Only when both are unset is an OpenGL context made, or the shared one
 * borrowed, and asked for its renderer name. That name is matched without regard to case against
 * known software rasterisers.
 */
#include "runtime/qt/scene_graph_choice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vel::qt {
namespace {

std::string Lowered(std::string text) {
  // Each char goes through unsigned char, because std::tolower must not receive a negative value.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool NamesSoftwareRasteriser(const std::string& renderer) {
  static constexpr std::array<std::string_view, 6> kSoftware = {
      "llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer", "lavapipe"};
  const std::string lowered = Lowered(renderer);
  // This is a substring match: a renderer named "SwiftShader Device" is lowered to "swiftshader
  // device" and matches.
  return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view name) {
    return lowered.find(name) != std::string::npos;
  });
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// Asked through the context every window of the application shares, or one
// of its own before that exists.
std::string OpenGlRenderer() {
  QOpenGLContext* shared = QOpenGLContext::globalShareContext();
  // A local context, used only when no shared context exists, and destroyed on return.
  QOpenGLContext own;
  QOpenGLContext* context = shared;
  if (context == nullptr) {
    if (!own.create()) return {};
    context = &own;
  }
  QOffscreenSurface surface;
  surface.setFormat(context->format());
  surface.create();
  // A failed context, surface or makeCurrent gives an empty name, which PrefersSoftwareScene takes
  // as software.
  if (!surface.isValid() || !context->makeCurrent(&surface)) return {};
  const auto* name = context->functions()->glGetString(GL_RENDERER);
  std::string renderer = name != nullptr ? reinterpret_cast<const char*>(name) : "";
  // Releases the context, so the shared context is not left current on this thread.
  context->doneCurrent();
  return renderer;
}

bool PrefersSoftwareScene(const std::string& userBackend, const std::string& renderer) {
  if (!userBackend.empty()) return false;  // the user's own choice stands
  return renderer.empty() || NamesSoftwareRasteriser(renderer);
}

void ChooseSceneGraph() {
  // The two values are joined only to test whether either one is set.
  const std::string userBackend = Environment("QT_QUICK_BACKEND") + Environment("QSG_RHI_BACKEND");
  // The driver is asked only when the user's setting leaves the choice open.
  const std::string renderer = userBackend.empty() ? OpenGlRenderer() : std::string();
  if (PrefersSoftwareScene(userBackend, renderer)) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }
}

}  // namespace vel::qt
