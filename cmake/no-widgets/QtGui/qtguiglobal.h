#error "knet7core is widget-free: QtGui must not be used here"
