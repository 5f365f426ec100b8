#error "knet7core is widget-free: QtWidgets must not be used here"
