// placeholder translation unit so the platform library has a source until the store lands
namespace plat { int PlatformLibraryMarker() { return 0; } }
