// Which renderer composes the windows: Qt Quick's software renderer where
// OpenGL is itself emulated in software, the default with a real driver, and
// always what the user set.
#include "runtime/qt/scene_graph_choice.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <cstdlib>
#include <string>

namespace vel::qt {
namespace {

TEST(SceneGraphChoice, SoftwareWhereOpenGlIsEmulatedUnlessTheUserChose) {
  struct Case {
    std::string userBackend, renderer;
    bool software;
  } const cases[] = {
      {"", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"", "softpipe", true},
      {"", "Mesa X11 swrast", true},
      {"", "Google SwiftShader", true},
      {"", "Microsoft Basic Render Driver / Software Rasterizer", true},
      {"", "", true},  // no OpenGL at all
      {"", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"software", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrefersSoftwareScene(c.userBackend, c.renderer), c.software)
        << "[" << c.userBackend << "] " << c.renderer;
  }
}

// The tests' application is prepared as the runtime prepares the program's.
TEST(SceneGraphChoice, ThisMachineGetsTheRendererTheRuleGives) {
  if (std::getenv("QT_QUICK_BACKEND") != nullptr || std::getenv("QSG_RHI_BACKEND") != nullptr) {
    GTEST_SKIP() << "the user's own backend setting decides";
  }
  const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
  EXPECT_EQ(software, PrefersSoftwareScene("", OpenGlRenderer())) << OpenGlRenderer();
}

}  // namespace
}  // namespace vel::qt
