# The instrument dialogs. Every instrument dialog shares items 1-28: 1 OK, 2 Cancel, 3 listen (a
# picture button), 4 name, 5 the instrument pop-up, 6 the output pop-up, 7 drum, 8 standard sound
# lists, 9/11/13/15 the volume, pan, reverb and chorus switches with their sliders 10/12/14/16
# ('POTA' 2000-2003), 17 MIDI channel with 18 find a free one, 19 velocity offset, 20 velocity
# scale, 21 transpose, 22 a filled bar, 23-28 labels (25 the channel's, 28 the transposition's).
# 2000 adds the family list 29 and the sound list 30; 2001 program 29, bank 30, drum note 31, the
# bank-flag box 32 and their labels 33-35; 2002 leaves its right side to the sample pane (items 29
# on); 2003-2005 say why their output does not play.
# The standard sound lists.
'DLOG' 2000 {
    rect 50 60 380 580
    procid 4
    visible 0
    goaway 0
    items 2000
    title ""
}
'DITL' 2000 lang fr {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Annuler"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Batterie"
    checkbox 66 124 82 330 "Listes de sons standard"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Panoramique"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Réverbération"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Libre"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Nom :"
    static 41 12 57 92 "Sortie :"
    static 216 12 232 120 "Canal :"
    static 242 12 258 120 "Vélocité + :"
    static 242 160 258 250 "Gain vélocité :"
    static 268 12 284 120 "Transposition :"
    user 14 344 160 508
    user 168 344 288 508
}
'DITL' 2000 lang us {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Cancel"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Drum"
    checkbox 66 124 82 330 "Standard sound lists"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Pan"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Reverb"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Free"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Name:"
    static 41 12 57 92 "Output:"
    static 216 12 232 120 "Channel:"
    static 242 12 258 120 "Velocity +:"
    static 242 160 258 250 "Velocity gain:"
    static 268 12 284 120 "Transpose:"
    user 14 344 160 508
    user 168 344 288 508
}
# Raw MIDI numbers.
'DLOG' 2001 {
    rect 50 60 380 580
    procid 4
    visible 0
    goaway 0
    items 2001
    title ""
}
'DITL' 2001 lang fr {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Annuler"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Batterie"
    checkbox 66 124 82 330 "Listes de sons standard"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Panoramique"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Réverbération"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Libre"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Nom :"
    static 41 12 57 92 "Sortie :"
    static 216 12 232 120 "Canal :"
    static 242 12 258 120 "Vélocité + :"
    static 242 160 258 250 "Gain vélocité :"
    static 268 12 284 120 "Transposition :"
    edit 14 460 30 496 ""
    edit 40 460 56 496 ""
    edit 66 460 82 496 ""
    checkbox 94 344 110 508 "Envoyer la banque"
    static 14 344 30 456 "Programme :"
    static 40 344 56 456 "Banque :"
    static 66 344 82 456 "Note de batterie :"
}
'DITL' 2001 lang us {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Cancel"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Drum"
    checkbox 66 124 82 330 "Standard sound lists"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Pan"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Reverb"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Free"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Name:"
    static 41 12 57 92 "Output:"
    static 216 12 232 120 "Channel:"
    static 242 12 258 120 "Velocity +:"
    static 242 160 258 250 "Velocity gain:"
    static 268 12 284 120 "Transpose:"
    edit 14 460 30 496 ""
    edit 40 460 56 496 ""
    edit 66 460 82 496 ""
    checkbox 94 344 110 508 "Send the bank"
    static 14 344 30 456 "Program:"
    static 40 344 56 456 "Bank:"
    static 66 344 82 456 "Drum note:"
}
# Digital samples: the sample pane's items follow.
'DLOG' 2002 {
    rect 50 60 450 780
    procid 4
    visible 0
    goaway 0
    items 2002
    title ""
}
'DITL' 2002 lang fr {
    button 366 628 386 708 "OK"
    button 366 536 386 616 "Annuler"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Batterie"
    checkbox 66 124 82 330 "Listes de sons standard"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Panoramique"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Réverbération"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Libre"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 330
    static 14 12 30 92 "Nom :"
    static 41 12 57 92 "Sortie :"
    static 216 12 232 120 "Canal :"
    static 242 12 258 120 "Vélocité + :"
    static 242 160 258 250 "Gain vélocité :"
    static 268 12 284 120 "Transposition :"
    checkbox 300 340 316 516 "Relâché en boucle"
    edit 322 446 338 496 ""
    edit 344 446 360 496 ""
    edit 300 636 316 680 ""
    user 10 536 28 620
    edit 322 636 338 680 ""
    user 40 340 190 684
    user 190 340 206 684
    static 212 340 244 516 "2037"
    user 10 340 28 430
    user 10 438 28 528
    user 212 536 244 568
    user 212 576 244 608
    user 250 340 290 510
    user 250 516 290 684
    edit 344 636 360 680 ""
    static 322 340 338 442 "Déclin :"
    static 344 340 360 442 "Relâchement :"
    static 300 526 316 632 "Note de base :"
    static 322 526 338 632 "Note haute :"
    static 344 526 360 632 "Groupe exclusif :"
    user 212 616 244 648
}
'DITL' 2002 lang us {
    button 366 628 386 708 "OK"
    button 366 536 386 616 "Cancel"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Drum"
    checkbox 66 124 82 330 "Standard sound lists"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Pan"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Reverb"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Free"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 330
    static 14 12 30 92 "Name:"
    static 41 12 57 92 "Output:"
    static 216 12 232 120 "Channel:"
    static 242 12 258 120 "Velocity +:"
    static 242 160 258 250 "Velocity gain:"
    static 268 12 284 120 "Transpose:"
    checkbox 300 340 316 516 "Loop after release"
    edit 322 446 338 496 ""
    edit 344 446 360 496 ""
    edit 300 636 316 680 ""
    user 10 536 28 620
    edit 322 636 338 680 ""
    user 40 340 190 684
    user 190 340 206 684
    static 212 340 244 516 "2037"
    user 10 340 28 430
    user 10 438 28 528
    user 212 536 244 568
    user 212 576 244 608
    user 250 340 290 510
    user 250 516 290 684
    edit 344 636 360 680 ""
    static 322 340 338 442 "Decay:"
    static 344 340 360 442 "Release:"
    static 300 526 316 632 "Root key:"
    static 322 526 338 632 "Top key:"
    static 344 526 360 632 "Exclusive group:"
    user 212 616 244 648
}
# No output, or the optional synthesizer.
'DLOG' 2003 {
    rect 50 60 380 580
    procid 4
    visible 0
    goaway 0
    items 2003
    title ""
}
'DITL' 2003 lang fr {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Annuler"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Batterie"
    checkbox 66 124 82 330 "Listes de sons standard"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Panoramique"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Réverbération"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Libre"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Nom :"
    static 41 12 57 92 "Sortie :"
    static 216 12 232 120 "Canal :"
    static 242 12 258 120 "Vélocité + :"
    static 242 160 258 250 "Gain vélocité :"
    static 268 12 284 120 "Transposition :"
    static 14 344 120 508 "Cette sortie ne joue pas les instruments de la partition."
}
'DITL' 2003 lang us {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Cancel"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Drum"
    checkbox 66 124 82 330 "Standard sound lists"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Pan"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Reverb"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Free"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Name:"
    static 41 12 57 92 "Output:"
    static 216 12 232 120 "Channel:"
    static 242 12 258 120 "Velocity +:"
    static 242 160 258 250 "Velocity gain:"
    static 268 12 284 120 "Transpose:"
    static 14 344 120 508 "This output does not play the score's instruments."
}
# The FM output.
'DLOG' 2004 {
    rect 50 60 380 580
    procid 4
    visible 0
    goaway 0
    items 2004
    title ""
}
'DITL' 2004 lang fr {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Annuler"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Batterie"
    checkbox 66 124 82 330 "Listes de sons standard"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Panoramique"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Réverbération"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Libre"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Nom :"
    static 41 12 57 92 "Sortie :"
    static 216 12 232 120 "Canal :"
    static 242 12 258 120 "Vélocité + :"
    static 242 160 258 250 "Gain vélocité :"
    static 268 12 284 120 "Transposition :"
    static 14 344 120 508 "La sortie FM n'est pas disponible ici : choisissez une autre sortie."
}
'DITL' 2004 lang us {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Cancel"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Drum"
    checkbox 66 124 82 330 "Standard sound lists"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Pan"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Reverb"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Free"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Name:"
    static 41 12 57 92 "Output:"
    static 216 12 232 120 "Channel:"
    static 242 12 258 120 "Velocity +:"
    static 242 160 258 250 "Velocity gain:"
    static 268 12 284 120 "Transpose:"
    static 14 344 120 508 "The FM output is not available here: choose another output."
}
# Output kind 5.
'DLOG' 2005 {
    rect 50 60 380 580
    procid 4
    visible 0
    goaway 0
    items 2005
    title ""
}
'DITL' 2005 lang fr {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Annuler"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Batterie"
    checkbox 66 124 82 330 "Listes de sons standard"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Panoramique"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Réverbération"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Libre"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Nom :"
    static 41 12 57 92 "Sortie :"
    static 216 12 232 120 "Canal :"
    static 242 12 258 120 "Vélocité + :"
    static 242 160 258 250 "Gain vélocité :"
    static 268 12 284 120 "Transposition :"
    static 14 344 120 508 "Cette sortie n'est pas disponible ici : choisissez une autre sortie."
}
'DITL' 2005 lang us {
    button 300 428 320 508 "OK"
    button 300 336 320 416 "Cancel"
    user 256 290 288 330
    edit 14 96 30 270 ""
    user 13 278 31 306
    user 40 96 58 250
    checkbox 66 12 82 120 "Drum"
    checkbox 66 124 82 330 "Standard sound lists"
    checkbox 94 12 110 124 "Volume"
    static 90 128 114 330 "2000"
    checkbox 120 12 136 124 "Pan"
    static 116 128 140 330 "2001"
    checkbox 146 12 162 124 "Reverb"
    static 142 128 166 330 "2002"
    checkbox 172 12 188 124 "Chorus"
    static 168 128 192 330 "2003"
    edit 216 124 232 154 ""
    button 214 164 234 230 "Free"
    edit 242 124 258 154 ""
    edit 242 254 258 284 ""
    edit 268 124 284 154 ""
    user 292 12 295 508
    static 14 12 30 92 "Name:"
    static 41 12 57 92 "Output:"
    static 216 12 232 120 "Channel:"
    static 242 12 258 120 "Velocity +:"
    static 242 160 258 250 "Velocity gain:"
    static 268 12 284 120 "Transpose:"
    static 14 344 120 508 "This output is not available here: choose another output."
}

# The controller sliders, 0-127.
'POTA' 2000 lang fr { hex { 00 00 00 00 7f a0 00 00 } }  # Volume
'POTA' 2001 lang fr { hex { 00 00 00 00 7f a0 00 00 } }  # Panoramique
'POTA' 2002 lang fr { hex { 00 00 00 00 7f a0 00 00 } }  # Réverbération
'POTA' 2003 lang fr { hex { 00 00 00 00 7f a0 00 00 } }  # Chorus
'POTA' 2000 lang us { hex { 00 00 00 00 7f a0 00 00 } }  # Volume
'POTA' 2001 lang us { hex { 00 00 00 00 7f a0 00 00 } }  # Pan
'POTA' 2002 lang us { hex { 00 00 00 00 7f a0 00 00 } }  # Reverb
'POTA' 2003 lang us { hex { 00 00 00 00 7f a0 00 00 } }  # Chorus

# The outputs of many instruments: 1 OK, 2 Cancel, 3 assign, 4 the instruments (several rows), 5 the
# outputs, 6 select every instrument, 7 select the best output, 8-9 labels.
'DLOG' 1031 {
    rect 60 80 340 540
    procid 1
    visible 0
    goaway 0
    items 1031
    title ""
}
'DITL' 1031 lang fr {
    button 250 370 270 450 "OK"
    button 250 278 270 358 "Annuler"
    button 110 300 130 450 "Affecter"
    user 28 12 240 286
    user 28 300 100 450
    button 250 12 270 100 "Tous"
    button 140 300 160 450 "La meilleure"
    static 8 12 24 286 "Instruments :"
    static 8 300 24 450 "Sorties :"
}
'DITL' 1031 lang us {
    button 250 370 270 450 "OK"
    button 250 278 270 358 "Cancel"
    button 110 300 130 450 "Assign"
    user 28 12 240 286
    user 28 300 100 450
    button 250 12 270 100 "All"
    button 140 300 160 450 "The best"
    static 8 12 24 286 "Instruments:"
    static 8 300 24 450 "Outputs:"
}

# The standard sounds: "program bank name".
'STR#' 1009 lang fr {
    "0 0 Grand piano acoustique"
    "0 1 Grand piano (large)"
    "1 0 Piano acoustique brillant"
    "2 0 Grand piano électrique"
    "3 0 Piano bastringue"
    "4 0 Piano électrique 1"
    "4 1 Piano électrique désaccordé"
    "5 0 Piano électrique 2"
    "6 0 Clavecin"
    "7 0 Clavinet"
    "8 0 Célesta"
    "9 0 Glockenspiel"
    "10 0 Boîte à musique"
    "11 0 Vibraphone"
    "12 0 Marimba"
    "13 0 Xylophone"
    "14 0 Cloches tubulaires"
    "15 0 Tympanon"
    "16 0 Orgue à tirettes"
    "16 1 Orgue désaccordé"
    "17 0 Orgue percussif"
    "18 0 Orgue rock"
    "19 0 Orgue d'église"
    "19 1 Orgue d'église 2"
    "20 0 Harmonium"
    "21 0 Accordéon"
    "22 0 Harmonica"
    "23 0 Bandonéon"
    "24 0 Guitare nylon"
    "24 1 Ukulélé"
    "25 0 Guitare acier"
    "25 1 Guitare 12 cordes"
    "25 2 Mandoline"
    "26 0 Guitare jazz"
    "27 0 Guitare claire"
    "28 0 Guitare étouffée"
    "29 0 Guitare saturée"
    "30 0 Guitare distorsion"
    "31 0 Harmoniques de guitare"
    "32 0 Basse acoustique"
    "33 0 Basse aux doigts"
    "34 0 Basse au médiator"
    "35 0 Basse sans frettes"
    "36 0 Basse slap 1"
    "37 0 Basse slap 2"
    "38 0 Basse synthé 1"
    "38 1 Basse synthé 3"
    "39 0 Basse synthé 2"
    "40 0 Violon"
    "41 0 Alto"
    "42 0 Violoncelle"
    "43 0 Contrebasse"
    "44 0 Cordes en trémolo"
    "45 0 Cordes en pizzicato"
    "46 0 Harpe"
    "47 0 Timbales"
    "48 0 Ensemble de cordes 1"
    "48 1 Orchestre"
    "49 0 Ensemble de cordes 2"
    "50 0 Cordes synthé 1"
    "51 0 Cordes synthé 2"
    "52 0 Chœur « aah »"
    "53 0 Voix « ooh »"
    "54 0 Voix synthé"
    "55 0 Coup d'orchestre"
    "56 0 Trompette"
    "56 1 Trompette sombre"
    "57 0 Trombone"
    "58 0 Tuba"
    "59 0 Trompette bouchée"
    "60 0 Cor"
    "61 0 Section de cuivres"
    "61 1 Cuivres 2"
    "62 0 Cuivres synthé 1"
    "63 0 Cuivres synthé 2"
    "64 0 Saxophone soprano"
    "65 0 Saxophone alto"
    "66 0 Saxophone ténor"
    "67 0 Saxophone baryton"
    "68 0 Hautbois"
    "69 0 Cor anglais"
    "70 0 Basson"
    "71 0 Clarinette"
    "72 0 Piccolo"
    "73 0 Flûte"
    "74 0 Flûte à bec"
    "75 0 Flûte de Pan"
    "76 0 Bouteille soufflée"
    "77 0 Shakuhachi"
    "78 0 Sifflet"
    "79 0 Ocarina"
    "80 0 Lead carré"
    "80 1 Lead sinus"
    "81 0 Lead dent de scie"
    "82 0 Lead calliope"
    "83 0 Lead chiff"
    "84 0 Lead charang"
    "85 0 Lead voix"
    "86 0 Lead quintes"
    "87 0 Lead basse"
    "88 0 Nappe new age"
    "88 1 Fantaisie"
    "89 0 Nappe chaude"
    "90 0 Nappe polysynthé"
    "91 0 Nappe chœur"
    "92 0 Nappe archet"
    "93 0 Nappe métallique"
    "94 0 Nappe halo"
    "95 0 Nappe balayage"
    "96 0 Pluie"
    "97 0 Bande originale"
    "98 0 Cristal"
    "99 0 Atmosphère"
    "100 0 Brillance"
    "101 0 Gobelins"
    "102 0 Échos"
    "103 0 Science-fiction"
    "104 0 Sitar"
    "105 0 Banjo"
    "106 0 Shamisen"
    "107 0 Koto"
    "108 0 Kalimba"
    "109 0 Cornemuse"
    "110 0 Violon folk"
    "111 0 Shehnai"
    "112 0 Clochette"
    "113 0 Agogo"
    "114 0 Steel drums"
    "115 0 Wood-block"
    "116 0 Taiko"
    "117 0 Tom mélodique"
    "118 0 Tambour synthé"
    "119 0 Cymbale inversée"
    "120 0 Bruit de frettes"
    "121 0 Bruit de souffle"
    "122 0 Bord de mer"
    "123 0 Chant d'oiseau"
    "124 0 Sonnerie de téléphone"
    "125 0 Hélicoptère"
    "126 0 Applaudissements"
    "127 0 Coup de feu"
}
'STR#' 1009 lang us {
    "0 0 Acoustic Grand Piano"
    "0 1 Grand Piano (wide)"
    "1 0 Bright Acoustic Piano"
    "2 0 Electric Grand Piano"
    "3 0 Honky-tonk Piano"
    "4 0 Electric Piano 1"
    "4 1 Detuned Electric Piano"
    "5 0 Electric Piano 2"
    "6 0 Harpsichord"
    "7 0 Clavinet"
    "8 0 Celesta"
    "9 0 Glockenspiel"
    "10 0 Music Box"
    "11 0 Vibraphone"
    "12 0 Marimba"
    "13 0 Xylophone"
    "14 0 Tubular Bells"
    "15 0 Dulcimer"
    "16 0 Drawbar Organ"
    "16 1 Detuned Organ"
    "17 0 Percussive Organ"
    "18 0 Rock Organ"
    "19 0 Church Organ"
    "19 1 Church Organ 2"
    "20 0 Reed Organ"
    "21 0 Accordion"
    "22 0 Harmonica"
    "23 0 Tango Accordion"
    "24 0 Nylon Guitar"
    "24 1 Ukulele"
    "25 0 Steel Guitar"
    "25 1 12-String Guitar"
    "25 2 Mandolin"
    "26 0 Jazz Guitar"
    "27 0 Clean Guitar"
    "28 0 Muted Guitar"
    "29 0 Overdriven Guitar"
    "30 0 Distortion Guitar"
    "31 0 Guitar Harmonics"
    "32 0 Acoustic Bass"
    "33 0 Fingered Bass"
    "34 0 Picked Bass"
    "35 0 Fretless Bass"
    "36 0 Slap Bass 1"
    "37 0 Slap Bass 2"
    "38 0 Synth Bass 1"
    "38 1 Synth Bass 3"
    "39 0 Synth Bass 2"
    "40 0 Violin"
    "41 0 Viola"
    "42 0 Cello"
    "43 0 Contrabass"
    "44 0 Tremolo Strings"
    "45 0 Pizzicato Strings"
    "46 0 Orchestral Harp"
    "47 0 Timpani"
    "48 0 String Ensemble 1"
    "48 1 Orchestra"
    "49 0 String Ensemble 2"
    "50 0 Synth Strings 1"
    "51 0 Synth Strings 2"
    "52 0 Choir Aahs"
    "53 0 Voice Oohs"
    "54 0 Synth Voice"
    "55 0 Orchestra Hit"
    "56 0 Trumpet"
    "56 1 Dark Trumpet"
    "57 0 Trombone"
    "58 0 Tuba"
    "59 0 Muted Trumpet"
    "60 0 French Horn"
    "61 0 Brass Section"
    "61 1 Brass Section 2"
    "62 0 Synth Brass 1"
    "63 0 Synth Brass 2"
    "64 0 Soprano Sax"
    "65 0 Alto Sax"
    "66 0 Tenor Sax"
    "67 0 Baritone Sax"
    "68 0 Oboe"
    "69 0 English Horn"
    "70 0 Bassoon"
    "71 0 Clarinet"
    "72 0 Piccolo"
    "73 0 Flute"
    "74 0 Recorder"
    "75 0 Pan Flute"
    "76 0 Blown Bottle"
    "77 0 Shakuhachi"
    "78 0 Whistle"
    "79 0 Ocarina"
    "80 0 Square Lead"
    "80 1 Sine Lead"
    "81 0 Sawtooth Lead"
    "82 0 Calliope Lead"
    "83 0 Chiff Lead"
    "84 0 Charang Lead"
    "85 0 Voice Lead"
    "86 0 Fifths Lead"
    "87 0 Bass and Lead"
    "88 0 New Age Pad"
    "88 1 Fantasia"
    "89 0 Warm Pad"
    "90 0 Polysynth Pad"
    "91 0 Choir Pad"
    "92 0 Bowed Pad"
    "93 0 Metallic Pad"
    "94 0 Halo Pad"
    "95 0 Sweep Pad"
    "96 0 Rain"
    "97 0 Soundtrack"
    "98 0 Crystal"
    "99 0 Atmosphere"
    "100 0 Brightness"
    "101 0 Goblins"
    "102 0 Echoes"
    "103 0 Sci-fi"
    "104 0 Sitar"
    "105 0 Banjo"
    "106 0 Shamisen"
    "107 0 Koto"
    "108 0 Kalimba"
    "109 0 Bagpipe"
    "110 0 Fiddle"
    "111 0 Shanai"
    "112 0 Tinkle Bell"
    "113 0 Agogo"
    "114 0 Steel Drums"
    "115 0 Woodblock"
    "116 0 Taiko Drum"
    "117 0 Melodic Tom"
    "118 0 Synth Drum"
    "119 0 Reverse Cymbal"
    "120 0 Guitar Fret Noise"
    "121 0 Breath Noise"
    "122 0 Seashore"
    "123 0 Bird Tweet"
    "124 0 Telephone Ring"
    "125 0 Helicopter"
    "126 0 Applause"
    "127 0 Gunshot"
}

# The drum kits, by program / 8.
'STR#' 1014 lang fr {
    "Standard"
    "Salle"
    "Puissante"
    "Électronique"
    "Jazz"
    "Balais"
    "Orchestre"
    "Bruitages"
    "Batterie 9"
    "Batterie 10"
    "Batterie 11"
    "Batterie 12"
    "Batterie 13"
    "Batterie 14"
    "Batterie 15"
    "Batterie 16"
}
'STR#' 1014 lang us {
    "Standard"
    "Room"
    "Power"
    "Electronic"
    "Jazz"
    "Brush"
    "Orchestra"
    "Sound Effects"
    "Kit 9"
    "Kit 10"
    "Kit 11"
    "Kit 12"
    "Kit 13"
    "Kit 14"
    "Kit 15"
    "Kit 16"
}

# The families of the standard sounds, eight programs each.
'STR#' 1033 lang fr {
    "Pianos"
    "Percussions chromatiques"
    "Orgues"
    "Guitares"
    "Basses"
    "Cordes"
    "Ensembles"
    "Cuivres"
    "Anches"
    "Flûtes"
    "Leads synthé"
    "Nappes synthé"
    "Effets synthé"
    "Instruments du monde"
    "Percussions"
    "Bruitages"
}
'STR#' 1033 lang us {
    "Pianos"
    "Chromatic Percussion"
    "Organs"
    "Guitars"
    "Basses"
    "Strings"
    "Ensembles"
    "Brass"
    "Reeds"
    "Pipes"
    "Synth Leads"
    "Synth Pads"
    "Synth Effects"
    "Ethnic"
    "Percussive"
    "Sound Effects"
}

# The instrument pop-up's own items.
'STR#' 1034 lang fr {
    "Nouvel instrument…"
    "Supprimer l'instrument"
    "Importer d'une partition…"
}
'STR#' 1034 lang us {
    "New Instrument…"
    "Delete Instrument"
    "Import from a Score…"
}
