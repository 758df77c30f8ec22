# The preferences dialog (5000): seven tabs on the tabbed dialog's five items, 1 OK, 2 Cancel,
# 3 previous tab, 4 next tab, 5 the tab row; each tab's options from item 6.
# The tab row and pane span the port; the buttons sit in the 48 pixels under the pane.
'DLOG' 5000 lang fr {
    rect 60 60 400 620
    procid 4
    visible 0
    goaway 0
    items 5000
    title "Préférences"
}
'DLOG' 5000 lang us {
    rect 60 60 400 620
    procid 4
    visible 0
    goaway 0
    items 5000
    title "Preferences"
}
'Tong' 0 { tabs 5000 5001 5002 5003 5004 5005 5006 }
'Ongl' 5000 lang fr { title "Édition" items 5000 }
'Ongl' 5000 lang us { title "Editing" items 5000 }
'Ongl' 5001 lang fr { title "Lecture" items 5001 }
'Ongl' 5001 lang us { title "Playback" items 5001 }
'Ongl' 5002 lang fr { title "Fichiers" items 5002 }
'Ongl' 5002 lang us { title "Files" items 5002 }
'Ongl' 5003 lang fr { title "Sauvegarde" items 5003 }
'Ongl' 5003 lang us { title "Saving" items 5003 }
'Ongl' 5004 lang fr { title "Impression" items 5004 }
'Ongl' 5004 lang us { title "Printing" items 5004 }
'Ongl' 5005 lang fr { title "Import MIDI" items 5005 }
'Ongl' 5005 lang us { title "MIDI import" items 5005 }
'Ongl' 5006 lang fr { title "Échantillons" items 5006 }
'Ongl' 5006 lang us { title "Samples" items 5006 }

'DITL' 5000 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Jouer les notes à la saisie"
    checkbox 66 24 84 536 "Noms des notes en lettres (C, D, E...)"
    checkbox 88 24 106 536 "Ligne d'aide"
    checkbox 110 24 128 536 "Nouvelle portée sans son dialogue"
    checkbox 132 24 150 536 "Un nouvel instrument pour chaque nouvelle portée"
    checkbox 154 24 172 536 "Icônes dans l'en-tête des portées"
    checkbox 176 24 194 536 "Largeurs de mesure proportionnelles"
    checkbox 198 24 216 536 "Lignes de durée après les notes"
}
'DITL' 5000 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Play notes as they are entered"
    checkbox 66 24 84 536 "Letter note names (C, D, E...)"
    checkbox 88 24 106 536 "Help line"
    checkbox 110 24 128 536 "New staff without its dialog"
    checkbox 132 24 150 536 "A new instrument for each new staff"
    checkbox 154 24 172 536 "Icons in the staff headers"
    checkbox 176 24 194 536 "Proportional measure widths"
    checkbox 198 24 216 536 "Note length lines"
}
'DITL' 5001 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Suivre la lecture page par page"
    checkbox 66 24 84 536 "Ouvrir le panneau de jeu en direct à la lecture"
}
'DITL' 5001 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Follow the playback page by page"
    checkbox 66 24 84 536 "Open the live playback panel on Play"
}
'DITL' 5002 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Rouvrir les partitions de la séance précédente"
    checkbox 66 24 84 536 "Jouer une partition dès son ouverture"
    checkbox 88 24 106 536 "Ouvrir la fenêtre karaoké à la lecture"
    checkbox 110 24 128 536 "Remplacer les sorties absentes sans demander"
    checkbox 132 24 150 536 "Compte rendu des opérations sur les fichiers"
    checkbox 154 24 172 536 "Placer les nouvelles fenêtres dans l'espace libre"
}
'DITL' 5002 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Reopen the previous session's scores"
    checkbox 66 24 84 536 "Play a score when it is opened"
    checkbox 88 24 106 536 "Open the karaoke window on Play"
    checkbox 110 24 128 536 "Replace missing outputs without asking"
    checkbox 132 24 150 536 "Log window for file operations"
    checkbox 154 24 172 536 "Place new score windows in the free area"
}
'DITL' 5003 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Rétablir la place enregistrée de chaque fenêtre"
    checkbox 66 24 84 536 "Rappeler d'enregistrer"
    edit 98 260 114 300 ""
    static 98 44 114 250 "Intervalle du rappel (minutes) :" disabled
}
'DITL' 5003 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Restore each score's saved window place"
    checkbox 66 24 84 536 "Remind me to save"
    edit 98 260 114 300 ""
    static 98 44 114 250 "Reminder interval (minutes):" disabled
}
'DITL' 5004 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Aperçu avant impression"
    checkbox 66 24 84 536 "Unités métriques (centimètres)"
}
'DITL' 5004 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Print preview"
    checkbox 66 24 84 536 "Metric units (centimetres)"
}
'DITL' 5005 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    edit 46 260 62 300 ""
    checkbox 74 24 92 536 "Demander le canal de batterie à chaque import"
    static 46 24 62 250 "Canal MIDI de la batterie (1-16) :" disabled
}
'DITL' 5005 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    edit 46 260 62 300 ""
    checkbox 74 24 92 536 "Ask for the drum channel on each import"
    static 46 24 62 250 "Drum MIDI channel (1-16):" disabled
}
'DITL' 5006 lang fr {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Annuler"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Réinitialiser les réglages d'un échantillon chargé"
}
'DITL' 5006 lang us {
    button 308 464 328 544 "OK"
    button 308 364 328 444 "Cancel"
    button 308 16 328 46 "<"
    button 308 54 328 84 ">"
    user 8 4 30 556
    checkbox 44 24 62 536 "Reset a sample's settings when it is loaded"
}

# Messages of the preferences.
'STR#' 5000 lang fr {
    "Les préférences n'ont pu être enregistrées : le fichier PELRAND.CFG précédent est conservé."
}
'STR#' 5000 lang us {
    "The preferences could not be saved: the former PELRAND.CFG is kept."
}
