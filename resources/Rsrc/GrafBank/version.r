# The graphics bank: the pictures a staff can show, by 'PICT' id (pictures.r, drawn by
# scripts/gen-graphics-bank).
'vers' 2 {
    numbers 1 0 0x80 0
    country 0
    short "1.0"
    long "1.0, banque graphique"
}
