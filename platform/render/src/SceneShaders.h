// GLSL 3.30 sources of the renderer's programs. The scene program is compiled in four variants by
// prepending a define: LIT (lit meshes), CUTOUT (lit, with see-through holes from the texture's alpha),
// PITCH (the pitch surface with its markings) and UNLIT.
#pragma once

namespace tg::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kPitchBakeVertex;
extern const char* const kPitchBakeFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kContactVertex;
extern const char* const kContactFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace tg::shaders
