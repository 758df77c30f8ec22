# The graphics bank: the pictures a staff can show, by 'PICT' id. Empty for now; its version keeps
# it a file with a type.
'vers' 2 {
    numbers 1 0 0x80 0
    country 0
    short "1.0"
    long "1.0, banque graphique"
}
