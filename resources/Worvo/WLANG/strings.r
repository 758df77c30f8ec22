# Texts of the toolbox.

# The drive label of the file dialog's drive pop-up.
'STR#' -9997 {
    "Disque"
}
