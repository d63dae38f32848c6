// Keeps the GUI test support library non-empty until it has helpers of its own.
namespace tessivo::test { void guiSupportAnchor() {} }
