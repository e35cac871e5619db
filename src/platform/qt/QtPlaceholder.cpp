// FIXME: the Qt window layer is not built yet.
